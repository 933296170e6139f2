/* The floor the program's terminal figures are measured against: a bare ncursesw program
 * that does only what any full-screen program must. It initialises curses, draws a full
 * 80 x 25 screen in the ten colour pairs of the default scheme, waits for a key, and ends.
 * Keys "2" and "8" move a highlight bar one row, as a menu move does, and each typed letter
 * is echoed at the cursor, so the key responses of the program have a like-for-like floor;
 * Enter ends the program.
 */
#include <curses.h>
#include <locale.h>
#include <stdio.h>

/* The default colour scheme, foreground and background of pairs 1..10 (PC colour numbers). */
static const short kFg[10] = {14, 15, 11, 10, 13, 7, 7, 12, 14, 8};
static const short kBg[10] = {1, 1, 1, 1, 1, 0, 1, 1, 4, 0};

/* PC colours 0..7 are black, blue, green, cyan, red, magenta, brown, white. */
static short TerminalColour(short pc) {
    static const short map[8] = {COLOR_BLACK, COLOR_BLUE,    COLOR_GREEN,  COLOR_CYAN,
                                 COLOR_RED,   COLOR_MAGENTA, COLOR_YELLOW, COLOR_WHITE};
    return map[pc & 7];
}

static void DrawRow(int row, int pair) {
    char text[81];
    for (int col = 0; col < 80; ++col) text[col] = (char)('A' + (row + col) % 26);
    text[80] = '\0';
    attrset(COLOR_PAIR(pair) | ((kFg[pair - 1] & 8) ? A_BOLD : 0));
    mvaddnstr(row, 0, text, 80);
}

int main(void) {
    setlocale(LC_ALL, "");
    initscr();
    raw();
    noecho();
    keypad(stdscr, TRUE);
    start_color();
    for (short n = 1; n <= 10; ++n)
        init_pair(n, TerminalColour(kFg[n - 1]), TerminalColour(kBg[n - 1]));
    for (int row = 0; row < 25; ++row) DrawRow(row, 1 + row % 10);
    /* The same question the program opens with, on the last row (the last one sent), so
     * one detector tells when either first screen is complete. */
    attrset(COLOR_PAIR(3));
    mvaddstr(24, 0, "Please enter the date (MM-DD-YY)");
    int bar = 6;
    int typed_col = 0;
    move(23, 0);
    refresh();
    for (;;) {
        int key = getch();
        if (key == '\r' || key == '\n' || key == ERR) break;
        if (key == '2' || key == '8') {
            DrawRow(bar, 1 + bar % 10);
            bar += key == '2' ? (bar < 15) : -(bar > 6);
            attrset(COLOR_PAIR(9));
            mvaddnstr(bar, 24, "* Highlighted entry            ", 31);
        } else if (key == 'R') {
            clearok(stdscr, TRUE);
        } else if (key >= 32 && key < 127) {
            attrset(COLOR_PAIR(3));
            mvaddch(23, typed_col, (chtype)key);
            typed_col = (typed_col + 1) % 80;
        }
        refresh();
    }
    endwin();
    return 0;
}
