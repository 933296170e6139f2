#include "bank/payee_rules.h"

#include <fnmatch.h>
#include <sys/stat.h>

#include <algorithm>
#include <cctype>
#include <cerrno>

#include "bank/statement.h"
#include "bank/statement_text.h"
#include "base/safe_write.h"

namespace purs::bank {

namespace {

constexpr std::string_view GlobCharacters = "*?[";

bool IsGlob(std::string_view pattern) {
    return pattern.find_first_of(GlobCharacters) != std::string_view::npos;
}

}  // namespace

bool Matches(const PayeeRule& rule, std::string_view payee) {
    if (rule.pattern.empty()) return false;
    const std::string lower_payee = Lowered(payee);
    const std::string lower_pattern = Lowered(rule.pattern);
    if (!IsGlob(lower_pattern)) return lower_payee.find(lower_pattern) != std::string::npos;
    return fnmatch(lower_pattern.c_str(), lower_payee.c_str(), 0) == 0;
}

const PayeeRule* MatchPayee(const std::vector<PayeeRule>& rules, std::string_view payee) {
    for (const PayeeRule& rule : rules)
        if (Matches(rule, payee)) return &rule;
    return nullptr;
}

std::string PatternFor(std::string_view payee) {
    std::string pattern(Trimmed(payee));
    // '=' splits a rule's line and '#' starts a comment: neither may end up in a pattern
    // unescaped, so a payee holding one becomes a glob that matches it as any character.
    bool special = pattern.find_first_of("*?[\\=#") != std::string::npos;
    if (!special) return pattern;
    std::string glob = "*";
    for (char c : pattern) {
        if (c == '=' || c == '#') {
            glob += '?';
            continue;
        }
        if (c == '*' || c == '?' || c == '[' || c == '\\') glob += '\\';
        glob += c;
    }
    return glob + "*";
}

bool AddPayeeRule(std::vector<PayeeRule>& rules, std::string_view payee,
                  std::string_view envelope) {
    const std::string pattern = PatternFor(OneLine(payee));
    const std::string code(Trimmed(envelope));
    const bool writable = !code.empty() && std::none_of(code.begin(), code.end(), [](char c) {
        return c == '=' || c == '#' || static_cast<unsigned char>(c) < 0x20;
    });
    if (pattern.empty() || !writable) return false;
    for (PayeeRule& existing : rules) {
        if (Lowered(existing.pattern) == Lowered(pattern)) {
            existing.envelope = code;
            return true;
        }
    }
    auto first_match = std::find_if(rules.begin(), rules.end(),
                                    [&](const PayeeRule& r) { return Matches(r, payee); });
    rules.insert(first_match, PayeeRule{pattern, code});
    return true;
}

std::vector<PayeeRule> ParsePayeeRules(std::string_view text, const std::string& name) {
    std::vector<PayeeRule> rules;
    const std::vector<std::string_view> lines = Lines(text);
    for (size_t index = 0; index < lines.size(); ++index) {
        const int line_number = static_cast<int>(index) + 1;
        std::string_view line = lines[index];
        if (size_t hash = line.find('#'); hash != std::string_view::npos)
            line = line.substr(0, hash);
        line = Trimmed(line);
        if (line.empty()) continue;
        size_t equals = line.rfind('=');
        if (equals == std::string_view::npos)
            throw BadStatement(name, line_number, "no rule: a rule is \"pattern = CODE\"");
        PayeeRule rule{std::string(Trimmed(line.substr(0, equals))),
                       std::string(Trimmed(line.substr(equals + 1)))};
        if (rule.pattern.empty() || rule.envelope.empty())
            throw BadStatement(name, line_number, "no rule: a rule is \"pattern = CODE\"");
        rules.push_back(std::move(rule));
    }
    return rules;
}

std::string PayeeRulesText(const std::vector<PayeeRule>& rules) {
    std::string text =
        "# Which envelope a bank's payee goes to: \"pattern = CODE\", one a line.\n"
        "# A pattern is a part of the payee, any case; with * ? or [ a pattern of the\n"
        "# whole payee (AMAZON* is every payee that starts so). The first that fits decides.\n";
    for (const PayeeRule& rule : rules) text += rule.pattern + " = " + rule.envelope + "\n";
    return text;
}

std::vector<PayeeRule> ReadPayeeRulesFile(const std::string& path) {
    struct stat st {};
    if (stat(path.c_str(), &st) != 0 && errno == ENOENT) return {};
    if (S_ISREG(st.st_mode) && st.st_size == 0) return {};
    return ParsePayeeRules(ReadStatementFile(path), ShownName(path));
}

void WritePayeeRulesFile(const std::string& path, const std::vector<PayeeRule>& rules) {
    WriteFileSafely(path, PayeeRulesText(rules));
}

}  // namespace purs::bank
