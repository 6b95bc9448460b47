/*
 * Reads C++ text with a small hand-written lexer and reports the string expressions that end in an
 * asset extension. scanSource() leads: Lexer makes the tokens, expressionAround() bounds the
 * expression that holds a literal, and operandText() turns each operand of a "+" chain into text
 * or a printf placeholder. The joined name must then pass hasAssetExtension(). formatSpecifiers()
 * also helps operandText() to recognise a format argument, while sourceFiles() works on its own
 * and lists the files below given folders.
 */
#include "SourceScan.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <filesystem>
#include <set>

namespace assets_test {

namespace {

// The line is where the token begins; for joined literals it is where the first of them begins.
struct Token {
    enum Kind { STRING, WORD, PUNCT };
    Kind kind = PUNCT;
    std::string text; // a literal's contents, a word, or an operator
    int line = 0;
};

// The cast matters because std::isalnum is undefined for a negative char, which a byte of UTF-8
// text can be.
bool isWordChar(char c) {
    return std::isalnum(static_cast<unsigned char>(c)) || c == '_';
}

// Splits C++ text into string literals (adjacent ones joined), words and operators. Comments
// and character literals are dropped; numbers come out as words.
class Lexer {
public:
    // The text is held by reference, so it must outlive the lexer.
    explicit Lexer(const std::string& text) : m_text(text) {}

    // Each step() consumes at least one character, which is what ends the loop. The tokens are
    // moved out, so a lexer is good for one run.
    std::vector<Token> run() {
        while (m_at < m_text.size()) {
            step();
        }
        return std::move(m_tokens);
    }

private:
    // Past the end this gives '\0', which is neither a word character nor part of an operator, so
    // callers can look ahead without a bounds test.
    char peek(size_t ahead = 0) const {
        return m_at + ahead < m_text.size() ? m_text[m_at + ahead] : '\0';
    }
    // All movement through the text goes through here, because this is where line numbers are
    // counted. It stops at the end of the text, so callers may ask for more than is left, as after
    // an unclosed comment.
    void advance(size_t n = 1) {
        for (size_t i = 0; i < n && m_at < m_text.size(); ++i, ++m_at) {
            m_line += m_text[m_at] == '\n' ? 1 : 0;
        }
    }

    void step() {
        const char c = peek();
        // A backslash before a line break counts as white space, so literals in a continued macro
        // still join.
        if (std::isspace(static_cast<unsigned char>(c)) || (c == '\\' && peek(1) == '\n')) {
            advance();
        } else if (c == '/' && peek(1) == '/') {
            while (m_at < m_text.size() && peek() != '\n') {
                advance();
            }
        } else if (c == '/' && peek(1) == '*') {
            advance(2);
            while (m_at < m_text.size() && !(peek() == '*' && peek(1) == '/')) {
                advance();
            }
            advance(2);
        } else if (c == '"') {
            quoted('"');
        } else if (c == '\'') {
            quoted('\'');
        } else if (isWordChar(c)) {
            word();
        } else {
            punct();
        }
    }

    void word() {
        const size_t start = m_at;
        const bool number = std::isdigit(static_cast<unsigned char>(peek()));
        // Numbers may hold digit separators ('), which must not open a character literal.
        while (isWordChar(peek()) || (number && (peek() == '\'' || peek() == '.'))) {
            advance();
        }
        const std::string w = m_text.substr(start, m_at - start);
        // A prefix counts only when it touches the quote. It is dropped, so the literal comes out
        // like a plain one; any other word is pushed, and the quote is read by the next step.
        if (peek() == '"' && !number) {
            if (w == "R" || w == "u8R" || w == "uR" || w == "UR" || w == "LR") {
                raw();
                return;
            }
            if (w == "u8" || w == "u" || w == "U" || w == "L") {
                quoted('"');
                return;
            }
        }
        push(Token::WORD, w, m_line);
    }

    void quoted(char quote) {
        const int line = m_line;
        advance();
        std::string value;
        // A line break also ends the literal, so an unmatched quote spoils no more than its own
        // line.
        while (m_at < m_text.size() && peek() != quote && peek() != '\n') {
            // The escaped character is consumed here, so \" does not end the loop. Apart from \n
            // and \t, the character after the backslash is taken as it stands.
            if (peek() == '\\' && m_at + 1 < m_text.size()) {
                advance();
                const char e = peek();
                value += e == 'n' ? '\n' : e == 't' ? '\t' : e;
            } else {
                value += peek();
            }
            advance();
        }
        advance();
        // A character literal is read the same way but leaves no token; reading it is what keeps
        // '"' from opening a string.
        if (quote == '"') {
            pushString(value, line);
            while (isWordChar(peek())) {
                advance(); // a user-defined suffix such as "sv"
            }
        }
    }

    // R"delim( ... )delim"
    void raw() {
        const int line = m_line;
        advance(); // the opening quote
        std::string delim;
        while (m_at < m_text.size() && peek() != '(') {
            delim += peek();
            advance();
        }
        advance();
        const std::string close = ")" + delim + "\"";
        const size_t end = m_text.find(close, m_at);
        // Without a closing mark the literal runs to the end of the text. No escapes are
        // translated in a raw string.
        const size_t stop = end == std::string::npos ? m_text.size() : end;
        const std::string value = m_text.substr(m_at, stop - m_at);
        advance(stop - m_at + close.size());
        pushString(value, line);
    }

    void punct() {
        static const char* const pairs[] = {"::", "->", "++", "--", "+=", "-=", "==", "!=", "<=",
                                            ">=", "&&", "||", "<<", ">>", "*=", "/=", "|=", "&="};
        // Pairs are tried before single characters because joinsOperand() accepts "->" and "::"
        // but not a lone "-", ">" or ":". Likewise "++" must not look like two joining "+" signs.
        for (const char* p : pairs) {
            if (peek() == p[0] && peek(1) == p[1]) {
                push(Token::PUNCT, p, m_line);
                advance(2);
                return;
            }
        }
        push(Token::PUNCT, std::string(1, peek()), m_line);
        advance();
    }

    void pushString(const std::string& value, int line) {
        // White space and comments leave no token, so literals separated by nothing else are
        // neighbours here.
        if (!m_tokens.empty() && m_tokens.back().kind == Token::STRING) {
            m_tokens.back().text += value; // "a" "b" is one literal
            return;
        }
        push(Token::STRING, value, line);
    }
    void push(Token::Kind kind, std::string text, int line) {
        m_tokens.push_back(Token{kind, std::move(text), line});
    }

    const std::string& m_text;
    size_t m_at = 0;
    int m_line = 1;
    std::vector<Token> m_tokens;
};

bool is(const Token& t, const char* punct) {
    return t.kind == Token::PUNCT && t.text == punct;
}

// Tokens that may sit inside one operand of a "+" chain (besides brackets and words).
bool joinsOperand(const Token& t) {
    if (t.kind == Token::STRING) {
        return true;
    }
    if (t.kind == Token::WORD) {
        // Keywords come out of the lexer as words. Without this list, return "a/" + x + ".png"
        // would have "return" in its first operand, and the name would be "%s%s.png" instead of
        // "a/%s.png".
        static const std::set<std::string> stops = {"return",   "case", "throw", "co_return",
                                                    "co_yield", "else", "do"};
        return !stops.count(t.text);
    }
    return t.text == "+" || t.text == "::" || t.text == "." || t.text == "->";
}

bool hardStop(const Token& t) {
    return is(t, ";") || is(t, "{") || is(t, "}");
}

// The expression around tokens[at]: from the nearest separator on the left (an unmatched
// opening bracket, a comma, an assignment...) to the one on the right.
std::pair<size_t, size_t> expressionAround(const std::vector<Token>& tokens, size_t at) {
    size_t lo = at;
    int depth = 0;
    while (lo > 0) {
        const Token& t = tokens[lo - 1];
        // This is tested before the brackets and whatever the depth, so an unbalanced bracket
        // cannot pull in the neighbouring statements.
        if (hardStop(t)) {
            break;
        }
        if (is(t, ")") || is(t, "]")) {
            ++depth;
        } else if (is(t, "(") || is(t, "[")) {
            // An opening bracket with no partner belongs to the call around the expression, so the
            // walk stops short of it. Inside matched brackets everything but a hard stop is
            // accepted, commas too, which keeps a call's arguments whole.
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (depth == 0 && !joinsOperand(t)) {
            break;
        }
        --lo;
    }
    size_t hi = at;
    // The walk to the left may have stopped inside brackets, so the depth starts afresh. This loop
    // mirrors the first with the brackets swapped, and hi ends on the last token that belongs.
    depth = 0;
    while (hi + 1 < tokens.size()) {
        const Token& t = tokens[hi + 1];
        if (hardStop(t)) {
            break;
        }
        if (is(t, "(") || is(t, "[")) {
            ++depth;
        } else if (is(t, ")") || is(t, "]")) {
            if (depth == 0) {
                break;
            }
            --depth;
        } else if (depth == 0 && !joinsOperand(t)) {
            break;
        }
        ++hi;
    }
    return {lo, hi};
}

// What one operand of a "+" chain contributes to the name.
std::string operandText(const std::vector<Token>& tokens, size_t lo, size_t hi) {
    if (lo == hi && tokens[lo].kind == Token::STRING) {
        return tokens[lo].text;
    }
    // name(...), name::name(...), obj.name(...): a call ending the operand.
    size_t open = lo;
    while (open <= hi && (tokens[open].kind == Token::WORD || is(tokens[open], "::") ||
                          is(tokens[open], ".") || is(tokens[open], "->"))) {
        ++open;
    }
    if (open > lo && open < hi && is(tokens[open], "(") && is(tokens[hi], ")")) {
        // The last word before the bracket decides, so std::to_string and to_string are treated
        // alike.
        const std::string& callee = tokens[open - 1].text;
        if (callee == "to_string") {
            return "%d";
        }
        const Token& first = tokens[open + 1];
        // With further arguments the literal must hold a conversion: frameName("fx_%d_", art)
        // gives "fx_%d_", but lookup("key", n) falls through to "%s".
        if (first.kind == Token::STRING &&
            (open + 2 == hi || !formatSpecifiers(first.text).empty())) {
            return first.text; // std::string("x") or a formatting helper's pattern
        }
    }
    return "%s";
}

} // namespace

bool hasAssetExtension(const std::string& name) {
    static const char* const extensions[] = {".png", ".jpg", ".jpeg", ".plist", ".csb",
                                             ".mp3", ".wav", ".ogg",  ".ttf",   ".json"};
    for (const char* ext : extensions) {
        const std::string e(ext);
        // The name must be longer than the extension, which also makes the look at the character
        // before it valid. A slash there means the file has no stem, as in "dir/.json". Case
        // matters.
        if (name.size() > e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0 &&
            name[name.size() - e.size() - 1] != '/') {
            return true;
        }
    }
    return false;
}

std::vector<std::string> formatSpecifiers(const std::string& name) {
    // %[flags][width][.precision][length]conversion, read by hand (std::regex would do, but
    // trips GCC's maybe-uninitialized warning under the sanitizers).
    std::vector<std::string> out;
    const auto digits = [&name](size_t at) {
        while (at < name.size() && std::isdigit(static_cast<unsigned char>(name[at]))) {
            ++at;
        }
        return at;
    };
    for (size_t at = name.find('%'); at != std::string::npos; at = name.find('%', at)) {
        size_t end = at + 1;
        // Both signs are skipped together, so the second one cannot start a conversion: "%%d"
        // gives nothing, "%%%d" gives "%d".
        if (end < name.size() && name[end] == '%') {
            at = end + 1;
            continue;
        }
        while (end < name.size() && std::string("-+ #0").find(name[end]) != std::string::npos) {
            ++end;
        }
        end = digits(end);
        // A dot counts as precision only with a digit behind it.
        if (end + 1 < name.size() && name[end] == '.' &&
            std::isdigit(static_cast<unsigned char>(name[end + 1]))) {
            end = digits(end + 1);
        }
        // The double letters come first: if "h" were tried before "hh", "%hhu" would stop at its
        // second "h" and not be recognised. compare() needs a start within the string, and end is
        // at most its size.
        for (const char* length : {"hh", "ll", "h", "l", "z", "j", "t"}) {
            if (name.compare(end, std::strlen(length), length) == 0) {
                end += std::strlen(length);
                break;
            }
        }
        if (end < name.size() && std::string("diouxXcs").find(name[end]) != std::string::npos) {
            out.push_back(name.substr(at, end + 1 - at));
            at = end + 1;
        } else {
            at = at + 1;
        }
    }
    return out;
}

std::vector<NameUse> scanSource(const std::string& text, const std::string& fileLabel) {
    const std::vector<Token> tokens = Lexer(text).run();
    std::vector<NameUse> out;
    size_t coveredUpTo = 0; // literals of an expression already read are not read again
    for (size_t i = 0; i < tokens.size(); ++i) {
        if (tokens[i].kind != Token::STRING || i < coveredUpTo) {
            continue;
        }
        // A literal inside a call is met before the chain around it. In frameName("fx_%d_", art) +
        // "%d.png" the first literal stands alone and has no extension; the second then reaches
        // left over the whole call and gives "fx_%d_%d.png".
        const auto [lo, hi] = expressionAround(tokens, i);
        std::string name;
        int depth = 0;
        size_t start = lo;
        bool chain = false;
        for (size_t k = lo; k <= hi; ++k) {
            const Token& t = tokens[k];
            // The depth is tracked so that a "+" inside a call's brackets does not split the
            // chain.
            depth += (is(t, "(") || is(t, "[")) ? 1 : (is(t, ")") || is(t, "]")) ? -1 : 0;
            if (depth == 0 && is(t, "+")) {
                // Nothing is added when no token precedes the sign, as with a leading "+".
                name += k > start ? operandText(tokens, start, k - 1) : "";
                start = k + 1;
                chain = true;
            }
        }
        if (chain) {
            name += start <= hi ? operandText(tokens, start, hi) : "";
            // Keeps the ".json" at the end of a chain from being reported again as a name of its
            // own.
            coveredUpTo = hi + 1;
        } else {
            name = tokens[i].text;
        }
        if (hasAssetExtension(name)) {
            // A chain is reported at its first token, which may stand on an earlier line than the
            // literal.
            out.push_back(NameUse{name, fileLabel, tokens[chain ? lo : i].line});
        }
    }
    return out;
}

std::vector<std::string> sourceFiles(const std::string& root,
                                     const std::vector<std::string>& folders) {
    namespace fs = std::filesystem;
    std::vector<std::string> out;
    for (const auto& folder : folders) {
        const fs::path dir = fs::path(root) / folder;
        std::error_code error;
        // With the error code a missing folder gives false instead of an exception, and is
        // skipped.
        if (!fs::is_directory(dir, error)) {
            continue;
        }
        for (const auto& entry : fs::recursive_directory_iterator(dir, error)) {
            const std::string ext = entry.path().extension().string();
            if (entry.is_regular_file() &&
                (ext == ".cpp" || ext == ".cc" || ext == ".h" || ext == ".hpp")) {
                // generic_string() writes forward slashes on every platform, so the paths compare
                // equal everywhere.
                out.push_back(fs::relative(entry.path(), root).generic_string());
            }
        }
    }
    // Directory iteration has no fixed order; sorting makes the result repeatable.
    std::sort(out.begin(), out.end());
    return out;
}

} // namespace assets_test
