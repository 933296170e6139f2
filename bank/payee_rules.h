// The payee rules: which envelope a bank's payee goes to, remembered from the user's answers
// and kept in a plain file beside PURSFILE that the user may edit.
//
// The file is one rule a line, "pattern = CODE" (split at the last '='), with comments after
// '#' and blank lines free. A pattern matches a payee regardless of case: as a part of it,
// or, when the pattern holds * ? or [, as a glob of the whole payee ("AMAZON*" is any payee
// that starts so). The first rule that matches decides, so that a user who wants an
// exception writes it above the general rule.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace purs::bank {

struct PayeeRule {
    std::string pattern;
    std::string envelope;  // the item's code
    bool operator==(const PayeeRule&) const = default;
};

// True when the rule's pattern matches the payee.
bool Matches(const PayeeRule& rule, std::string_view payee);

// The first rule that matches the payee, or nullptr.
const PayeeRule* MatchPayee(const std::vector<PayeeRule>& rules, std::string_view payee);

// Remembers that payee goes to envelope. A rule of the payee's own (its pattern made from
// the payee) has its envelope changed; a new one goes above the first rule that matched the
// payee until now, so that it decides, else at the end. False, and nothing changed, for an
// empty payee or an envelope code the file cannot hold (empty, or with '=', '#' or a control
// character in it).
bool AddPayeeRule(std::vector<PayeeRule>& rules, std::string_view payee, std::string_view envelope);

// The pattern that matches payee as a part of a payee (glob characters escaped).
std::string PatternFor(std::string_view payee);

// The rules from the file's text; BadStatement naming the file and the line for a line that
// is no rule.
std::vector<PayeeRule> ParsePayeeRules(std::string_view text, const std::string& name);

// The rules as the file holds them, with a comment at the top that says how to write one.
std::string PayeeRulesText(const std::vector<PayeeRule>& rules);

// The rules of the file at path; none when there is no such file yet.
std::vector<PayeeRule> ReadPayeeRulesFile(const std::string& path);

// Writes the rules safely (WriteFileSafely: a crash leaves the old file whole; FatalError
// as it throws).
void WritePayeeRulesFile(const std::string& path, const std::vector<PayeeRule>& rules);

}  // namespace purs::bank
