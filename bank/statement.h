// A bank's statement as the readers give it, whatever file it came from: the accounts it
// covers, each with its transactions and, when the file gives one, its closing balance.
#pragma once

#include <compare>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace purs::bank {

struct Date {
    int year = 0;
    int month = 0;
    int day = 0;
    auto operator<=>(const Date&) const = default;
};

// A calendar date of the Gregorian calendar, years 1900 to 2999 (what a statement can hold).
bool IsValidDate(const Date& date);

// "2027-01-05", the form the register and the accounting tools write.
std::string IsoDate(const Date& date);

struct Transaction {
    Date date;
    int64_t cents = 0;         // negative: money out of the account
    std::string payee;         // the bank's payee or description
    std::string memo;          // extra text, often empty
    std::string check_number;  // empty when none
    // What tells this transaction from every other of the account, so that it is never
    // recorded twice: the bank's own id (OFX FITID), or for CSV the import id.
    std::string id;
    bool operator==(const Transaction&) const = default;
};

struct Balance {
    int64_t cents = 0;
    Date date;
    bool operator==(const Balance&) const = default;
};

enum class AccountType {
    kChecking,
    kSavings,
    kMoneyMarket,
    kCreditLine,
    kCreditCard,
    kInvestment,
    kUnknown,  // a CSV file does not say
};

struct Account {
    std::string id;      // the bank's id of the account; empty for a CSV file
    std::string number;  // the account's number as the bank shows it (OFX ACCTID)
    AccountType type = AccountType::kUnknown;
    std::vector<Transaction> transactions;
    std::optional<Balance> closing_balance;
};

// A file may cover several accounts; the caller asks which one counts.
struct Statement {
    std::vector<Account> accounts;
};

// A file that cannot be read as a statement: what() is the one message for the user,
// "NAME, line N: what is wrong" (or "NAME: ..." when no single line is to blame).
class BadStatement : public std::runtime_error {
  public:
    BadStatement(const std::string& file, int line, const std::string& problem);
    const std::string& file() const { return file_; }
    int line() const { return line_; }  // 0 when no single line is to blame

  private:
    std::string file_;
    int line_;
};

}  // namespace purs::bank
