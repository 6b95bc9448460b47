/*
 * Turns the text table of value ranges into value columns per pattern, and those columns into
 * concrete asset names. Parsing checks each line against the conversions formatSpecifiers() finds
 * in its pattern and collects complaints instead of stopping at the first. expandPattern() pairs
 * the same conversions with the stored columns by position, so both halves rely on
 * formatSpecifiers() reading a pattern the same way. Values stay strings in the table; formatOne()
 * turns them back into numbers when a name is printed.
 */
#include "NameRanges.h"

#include "SourceScan.h"
#include "tools/art/Catalogue.h"

#include <cstdio>
#include <fstream>
#include <sstream>

namespace assets_test {

namespace {

// An empty part between two commas is kept, so "a,,b" gives three parts and readColumn() can
// complain about the middle one.
std::vector<std::string> splitCommas(const std::string& text) {
    std::vector<std::string> out;
    std::stringstream parts(text);
    for (std::string part; std::getline(parts, part, ',');) {
        out.push_back(part);
    }
    return out;
}

// The values of one column for a conversion; "" on success, else the complaint.
std::string readColumn(const std::string& conversion, const std::string& text,
                       std::vector<std::string>& out) {
    out.clear();
    if (conversion.back() == 's') {
        for (const auto& word : splitCommas(text)) {
            if (word.empty()) {
                return "empty word in \"" + text + "\"";
            }
            out.push_back(word);
        }
        return "";
    }
    if (conversion.back() == 'c') {
        return "conversion " + conversion + " is not supported";
    }
    std::vector<int> numbers;
    // A lone "-" is refused here, whatever art::expandValues() would make of it.
    if (text == "-" || !art::expandValues(text, numbers)) {
        return "bad numbers \"" + text + "\" for " + conversion;
    }
    for (int n : numbers) {
        out.push_back(std::to_string(n));
    }
    return "";
}

} // namespace

NameRanges parseNameRanges(const std::string& text) {
    NameRanges table;
    std::istringstream lines(text);
    int number = 0;
    for (std::string line; std::getline(lines, line);) {
        ++number;
        const auto hash = line.find('#');
        if (hash != std::string::npos) {
            line.erase(hash);
        }
        std::istringstream fields(line);
        std::string pattern;
        if (!(fields >> pattern)) {
            continue;
        }
        std::vector<std::string> columns;
        for (std::string column; fields >> column;) {
            columns.push_back(column);
        }
        const std::string where = "line " + std::to_string(number) + ": ";
        // Tested before the conversions are counted, because a plain name such as "services.json"
        // has none. As the only column, "outside" is therefore a marker even for a "%s" pattern.
        if (columns.size() == 1 && columns[0] == "outside") {
            table.outside[pattern] = number;
            continue;
        }
        const std::vector<std::string> conversions = formatSpecifiers(pattern);
        if (conversions.empty()) {
            table.errors.push_back(where + pattern + " has no conversion; only \"outside\" fits");
            continue;
        }
        if (columns.size() != conversions.size()) {
            table.errors.push_back(where + pattern + " needs " +
                                   std::to_string(conversions.size()) + " value column(s), has " +
                                   std::to_string(columns.size()));
            continue;
        }
        RangeLine range;
        range.line = number;
        bool ok = true;
        // The first bad column ends the loop, so a line adds at most one error, and its
        // half-filled range is dropped below.
        for (size_t k = 0; k < columns.size() && ok; ++k) {
            std::vector<std::string> values;
            const std::string problem = readColumn(conversions[k], columns[k], values);
            if (!problem.empty()) {
                table.errors.push_back(where + problem);
                ok = false;
            }
            range.columns.push_back(std::move(values));
        }
        if (ok) {
            // The map entry is created only for a line that passed, so a pattern in the table has
            // at least one usable line.
            table.patterns[pattern].push_back(std::move(range));
        }
    }
    return table;
}

NameRanges loadNameRanges(const std::string& path) {
    std::ifstream in(path);
    if (!in) {
        NameRanges table;
        table.errors.push_back(path + ": cannot be read");
        return table;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    return parseNameRanges(buffer.str());
}

std::string formatOne(const std::string& conversion, const std::string& value) {
    char out[256];
    if (conversion.back() == 's') {
        std::snprintf(out, sizeof out, conversion.c_str(), value.c_str());
    } else {
        // Length modifiers are dropped: the value is printed as an int with the same flags.
        std::string plain = conversion;
        // The value is passed as an int, so the conversion must not ask for another size: "%ld"
        // becomes "%d" and "%hhu" loses both letters.
        while (plain.size() > 2 &&
               std::string("hljzt").find(plain[plain.size() - 2]) != std::string::npos) {
            plain.erase(plain.size() - 2, 1);
        }
        std::snprintf(out, sizeof out, plain.c_str(), std::stoi(value));
    }
    return out;
}

std::vector<Expansion> expandPattern(const std::string& pattern,
                                     const std::vector<RangeLine>& lines) {
    // Split the pattern into the text between conversions and the conversions themselves.
    const std::vector<std::string> conversions = formatSpecifiers(pattern);
    std::vector<std::string> pieces;
    size_t at = 0;
    for (const auto& conversion : conversions) {
        size_t found = pattern.find(conversion, at);
        while (found != std::string::npos && found > 0 && pattern[found - 1] == '%') {
            found = pattern.find(conversion, found + 1); // "%%d" is a percent sign and a "d"
        }
        pieces.push_back(pattern.substr(at, found - at));
        at = found + conversion.size();
    }
    // The text after the last conversion makes pieces one longer than conversions, which is why
    // pieces[k + 1] exists for each k below.
    pieces.push_back(pattern.substr(at));
    const auto unescape = [](std::string text) {
        // Going on at p + 1 steps over the percent sign that was kept, so it cannot pair up with a
        // following one.
        for (size_t p = text.find("%%"); p != std::string::npos; p = text.find("%%", p + 1)) {
            text.erase(p, 1);
        }
        return text;
    };

    std::vector<Expansion> out;
    for (const auto& line : lines) {
        if (line.columns.size() != conversions.size()) {
            continue;
        }
        // Walk the cross product of the columns, the last column fastest.
        std::vector<size_t> index(conversions.size(), 0);
        bool done = conversions.empty();
        while (!done) {
            Expansion e;
            e.name = unescape(pieces[0]);
            for (size_t k = 0; k < conversions.size(); ++k) {
                const std::string& value = line.columns[k][index[k]];
                e.values.push_back(value);
                e.name += formatOne(conversions[k], value) + unescape(pieces[k + 1]);
            }
            out.push_back(std::move(e));
            size_t k = conversions.size();
            // Counts like an odometer: a column that runs out returns to 0 and carries to its
            // left, and k reaches 0 when the first one runs out. Columns {1,2} and {5,6} give 1-5,
            // 1-6, 2-5, 2-6. Each column needs at least one value, since index 0 is read before
            // any bound is checked.
            while (k > 0 && ++index[k - 1] == line.columns[k - 1].size()) {
                index[--k] = 0;
            }
            done = k == 0;
        }
    }
    return out;
}

} // namespace assets_test
