"""A program on a pseudo-terminal of 80x25 that the caller holds the master side of: for
the benchmarks' timings (bench/drive.py) and for the fault tests that need every byte the
program writes or the moment it is killed. Only the standard library is used (pty, select).

Unless pin_processors() is called, the driver waits for output by sleeping in select. Pinned,
it runs on one processor and the programs on another, and it waits by polling: on a virtual
machine a sleeping driver is woken only when the host gets round to its processor again (up
to several milliseconds, at random), and a program that has run on many processors makes its
end wait until each of them has dropped its page tables. Either would be counted against the
program by chance."""
import fcntl
import os
import re
import select
import struct
import subprocess
import termios
import time

DATE_QUESTION = b"Please enter the date (MM-DD-YY)"
ESCAPES = re.compile(rb"\x1b(\[[0-?]*[ -/]*[@-~]|\][^\x07\x1b]*(\x07|\x1b\\)|[()*+][0-9A-Za-z]|[=>78DEHMNOc])|[\x00-\x08\x0e-\x1f]")
QUIET = 0.05      # an update is complete when the terminal has been quiet this long
TIMEOUT = 10.0
PROGRAM_CPU = None  # the processor the programs run on, when pinned


class Failed(Exception):
    pass


class Terminal:
    """A program on the slave side of an 80x25 pty; we hold the master. Without env the
    program gets this process's environment for an xterm of 80x25."""

    def __init__(self, argv, cwd, env=None):
        master, slave = os.openpty()
        fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", 25, 80, 0, 0))
        if env is None:
            env = dict(os.environ, TERM="xterm-256color", LINES="25", COLUMNS="80")
        self.master = master
        self.output = bytearray()
        self.started = time.perf_counter()
        pin = None if PROGRAM_CPU is None else (lambda: os.sched_setaffinity(0, {PROGRAM_CPU}))
        self.proc = subprocess.Popen(argv, cwd=cwd, env=env, stdin=slave, stdout=slave,
                                     stderr=slave, start_new_session=True, close_fds=True,
                                     preexec_fn=pin)
        os.close(slave)

    def _read(self, timeout):
        if not wait_readable([self.master], timeout):
            return None
        try:
            data = os.read(self.master, 65536)
        except OSError:
            data = b""
        now = time.perf_counter()
        self.output += data
        return now if data else -1.0

    def wait_text(self, text, since=0):
        """Time at which text first shows in the output after offset since."""
        deadline = time.perf_counter() + TIMEOUT
        if text in ESCAPES.sub(b"", bytes(self.output[since:])):
            return time.perf_counter()
        while time.perf_counter() < deadline:
            t = self._read(deadline - time.perf_counter())
            if t is None or t < 0:
                break
            if text in ESCAPES.sub(b"", bytes(self.output[since:])):
                return t
        tail = ESCAPES.sub(b" ", bytes(self.output[since:]))[-600:]
        raise Failed("%r did not show within %.0f s; the terminal showed: %r"
                     % (text.decode(), TIMEOUT, tail))

    def back_at_menu(self, since):
        """Waits for the menu after a closing save, declining the print offer that appears
        when a printer is fitted."""
        deadline = time.perf_counter() + TIMEOUT
        while time.perf_counter() < deadline:
            shown = ESCAPES.sub(b"", bytes(self.output[since:]))
            if b"MENU" in shown:
                return
            if b"Do you want to print this page" in shown:
                os.write(self.master, b"N")
                since = len(self.output)
            self._read(0.05)
        raise Failed("the menu did not come back after the save")

    def settle(self):
        """Reads until the terminal has been quiet for QUIET seconds; returns the time of
        the last byte (None when nothing came)."""
        last = None
        while True:
            t = self._read(QUIET)
            if t is None or t < 0:
                return last
            last = t

    def key(self, data):
        """Sends keys and waits for the whole update: (seconds to its last byte, bytes)."""
        self.settle()
        mark = len(self.output)
        sent = time.perf_counter()
        os.write(self.master, data)
        last = self.settle()
        if last is None:
            raise Failed("no answer to %r" % data)
        return last - sent, len(self.output) - mark

    def vm_hwm_kib(self):
        with open("/proc/%d/status" % self.proc.pid) as f:
            for line in f:
                if line.startswith("VmHWM:"):
                    return int(line.split()[1])
        return 0

    def cpu_ticks(self):
        with open("/proc/%d/stat" % self.proc.pid) as f:
            fields = f.read().rsplit(")", 1)[1].split()
        return int(fields[11]) + int(fields[12])  # utime + stime

    def end(self, data):
        """Sends the last key; seconds until the process has exited. The exit is seen the
        moment it happens (a pidfd becomes readable), not at the next look."""
        self.settle()
        pidfd = os.pidfd_open(self.proc.pid)
        try:
            sent = time.perf_counter()
            os.write(self.master, data)
            deadline = sent + TIMEOUT
            while True:
                left = deadline - time.perf_counter()
                if left <= 0:
                    raise Failed("did not exit")
                ready = wait_readable([self.master, pidfd], left)
                now = time.perf_counter()
                if pidfd in ready:
                    self.proc.wait()
                    return now - sent
                if self.master in ready:
                    try:
                        self.output += os.read(self.master, 65536)
                    except OSError:
                        pass
        finally:
            os.close(pidfd)

    def close(self):
        if self.proc.poll() is None:
            self.proc.kill()
            self.proc.wait()
        os.close(self.master)


def wait_readable(fds, timeout):
    """The descriptors of fds that are readable, waiting at most timeout seconds: by polling
    when the driver is pinned (see above), else by sleeping in select."""
    if PROGRAM_CPU is None:
        return select.select(fds, [], [], timeout)[0]
    deadline = time.perf_counter() + timeout
    while True:
        ready = select.select(fds, [], [], 0)[0]
        if ready or time.perf_counter() >= deadline:
            return ready


def pin_processors():
    """Puts the driver on one processor and the programs on another (the last two this
    process may use); leaves everything unpinned when there are fewer than two."""
    global PROGRAM_CPU
    usable = sorted(os.sched_getaffinity(0))
    if len(usable) < 2:
        return "unpinned (one processor)"
    driver, PROGRAM_CPU = usable[-2], usable[-1]
    os.sched_setaffinity(0, {driver})
    return "driver on processor %d, programs on processor %d" % (driver, PROGRAM_CPU)
