// SPDX-License-Identifier: MIT
// The regular expression functions and operators on lctext: the server's own
// text functions, called with the pattern rewritten so that a-z and A-Z
// match each other and nothing else changes.
//
// The rewrite: each ASCII letter outside a bracket expression becomes
// [xX]; a bracket expression gains the other case of each letter and of
// each range of letters in it ([^a-c] becomes [^a-cA-C]); an escape that
// names a letter by its code (\x41, \u0061, \U00000041) becomes [aA]. Every
// other escape (\w, \d, \m, back references, octal codes), class name
// ([:alpha:]), quantifier ({2,3}), comment ((?#...), # in expanded syntax)
// and byte stays as it is, so the classes keep the meaning text gives them
// in the database. The flag 'i' is dropped, from the flags and from
// embedded options: the server's 'i' folds by the locale (é with É in
// UTF-8), while lctext folds a-z only, which the rewrite already gives.
// A literal pattern (flag 'q', the prefix ***=, the embedded option q)
// becomes an advanced expression of escaped characters and [xX], with the
// flags that would change its reading (b, e, q, x) dropped.
// Back references match the same bytes as their group, case included.
#include <cstddef>
#include <cstring>
#include <string_view>

#if defined(__GNUC__) && !defined(PGDLLEXPORT)
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif

extern "C" {
#include "postgres.h"

#include "catalog/pg_collation_d.h"
#include "fmgr.h"
#include "lib/stringinfo.h"
#include "mb/pg_wchar.h"
#include "utils/builtins.h"
#include "utils/fmgrprotos.h"

PG_FUNCTION_INFO_V1(lctext_regex_pattern);
PG_FUNCTION_INFO_V1(lctext_regex_flags);
PG_FUNCTION_INFO_V1(lctext_regexeq);
PG_FUNCTION_INFO_V1(lctext_regexne);
PG_FUNCTION_INFO_V1(lctext_regexp_match_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_match);
PG_FUNCTION_INFO_V1(lctext_regexp_matches_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_matches);
PG_FUNCTION_INFO_V1(lctext_regexp_replace_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_replace);
PG_FUNCTION_INFO_V1(lctext_regexp_replace_start);
PG_FUNCTION_INFO_V1(lctext_regexp_replace_start_n);
PG_FUNCTION_INFO_V1(lctext_regexp_replace_start_n_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_split_to_array_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_split_to_array);
PG_FUNCTION_INFO_V1(lctext_regexp_split_to_table_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_split_to_table);
PG_FUNCTION_INFO_V1(lctext_regexp_count_no_start);
PG_FUNCTION_INFO_V1(lctext_regexp_count_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_count);
PG_FUNCTION_INFO_V1(lctext_regexp_instr_no_start);
PG_FUNCTION_INFO_V1(lctext_regexp_instr_no_n);
PG_FUNCTION_INFO_V1(lctext_regexp_instr_no_endoption);
PG_FUNCTION_INFO_V1(lctext_regexp_instr_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_instr_no_subexpr);
PG_FUNCTION_INFO_V1(lctext_regexp_instr);
PG_FUNCTION_INFO_V1(lctext_regexp_like_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_like);
PG_FUNCTION_INFO_V1(lctext_regexp_substr_no_start);
PG_FUNCTION_INFO_V1(lctext_regexp_substr_no_n);
PG_FUNCTION_INFO_V1(lctext_regexp_substr_no_flags);
PG_FUNCTION_INFO_V1(lctext_regexp_substr_no_subexpr);
PG_FUNCTION_INFO_V1(lctext_regexp_substr);
}

namespace {

std::string_view viewOf(text* value) {
    return {VARDATA_ANY(value), static_cast<std::size_t>(VARSIZE_ANY_EXHDR(value))};
}

enum class Syntax { advanced, extended, basic, literal };

constexpr bool isLetter(unsigned code) {
    return (code >= 'a' && code <= 'z') || (code >= 'A' && code <= 'Z');
}
constexpr bool isDigit(char c) {
    return c >= '0' && c <= '9';
}
constexpr bool isAlnum(char c) {
    return isLetter(static_cast<unsigned char>(c)) || isDigit(c);
}
constexpr char otherCase(char c) {
    return static_cast<char>(c ^ 0x20);
}

int hexValue(char c) {
    if (isDigit(c)) {
        return c - '0';
    }
    if ((c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F')) {
        return (c | 0x20) - 'a' + 10;
    }
    return -1;
}

// The letters a bracket expression must gain: 26 upper, 26 lower.
class Letters {
public:
    void addOtherOf(char letter) {
        const int index = (letter | 0x20) - 'a';
        (letter >= 'a' ? upper_ : lower_)[index] = true;
    }
    // The other case of every letter in the code range [low, high].
    void addRange(unsigned low, unsigned high) {
        for (unsigned c = low; c <= high && c < 0x80U; ++c) {
            if (isLetter(c)) {
                addOtherOf(static_cast<char>(c));
            }
        }
    }
    // As ranges of runs: A-C for three or more, else single letters.
    void appendTo(StringInfo out) const {
        appendRuns(out, upper_, 'A');
        appendRuns(out, lower_, 'a');
    }

private:
    static void appendRuns(StringInfo out, const bool* set, char first) {
        for (int i = 0; i < 26;) {
            if (!set[i]) {
                ++i;
                continue;
            }
            int end = i;
            while (end + 1 < 26 && set[end + 1]) {
                ++end;
            }
            appendStringInfoChar(out, static_cast<char>(first + i));
            if (end - i >= 2) {
                appendStringInfoChar(out, '-');
            }
            if (end > i) {
                appendStringInfoChar(out, static_cast<char>(first + end));
            }
            i = end + 1;
        }
    }

    bool upper_[26] = {};
    bool lower_[26] = {};
};

// Rewrites one pattern (see the top of the file); `flags` are the call's.
class Rewriter {
public:
    Rewriter(std::string_view pattern, std::string_view flags) : in_(pattern) {
        initStringInfo(&out_);
        for (const char flag : flags) {
            switch (flag) {
                case 'b':
                    syntax_ = Syntax::basic;
                    break;
                case 'e':
                    syntax_ = Syntax::extended;
                    break;
                case 'q':
                    syntax_ = Syntax::literal;
                    break;
                case 'x':
                    expanded_ = true;
                    break;
                case 't':
                    expanded_ = false;
                    break;
                default:
                    break;
            }
        }
        run();
        // The flags passed on: without i, and in a literal pattern's
        // rewrite, without what would change an advanced expression's reading.
        initStringInfo(&flagsOut_);
        for (const char flag : flags) {
            const bool literalOnly = flag == 'b' || flag == 'e' || flag == 'q' || flag == 'x';
            if (flag != 'i' && !(literal_ && literalOnly)) {
                appendStringInfoChar(&flagsOut_, flag);
            }
        }
    }

    [[nodiscard]] text* pattern() const { return cstring_to_text_with_len(out_.data, out_.len); }
    [[nodiscard]] text* flags() const { return cstring_to_text_with_len(flagsOut_.data, flagsOut_.len); }

private:
    [[nodiscard]] bool atEnd() const { return at_ >= in_.size(); }
    [[nodiscard]] char peek(std::size_t ahead = 0) const { return at_ + ahead < in_.size() ? in_[at_ + ahead] : '\0'; }
    [[nodiscard]] bool startsWith(std::string_view prefix) const {
        return in_.size() - at_ >= prefix.size() && std::memcmp(in_.data() + at_, prefix.data(), prefix.size()) == 0;
    }
    [[nodiscard]] std::size_t characterLength() const {
        const auto byte = static_cast<unsigned char>(in_[at_]);
        if (byte < 0x80U) {
            return 1;
        }
        const auto length = static_cast<std::size_t>(pg_mblen(in_.data() + at_));
        return length < in_.size() - at_ ? length : in_.size() - at_;
    }
    void copy(std::size_t count) {
        const std::size_t rest = in_.size() - at_;
        const std::size_t n = count < rest ? count : rest;
        appendBinaryStringInfo(&out_, in_.data() + at_, static_cast<int>(n));
        at_ += n;
    }
    void both(char letter) {
        appendStringInfoChar(&out_, '[');
        appendStringInfoChar(&out_, letter);
        appendStringInfoChar(&out_, otherCase(letter));
        appendStringInfoChar(&out_, ']');
    }

    void run() {
        if (syntax_ == Syntax::advanced && startsWith("***=")) {
            at_ += 4;
            syntax_ = Syntax::literal;
        } else if (syntax_ == Syntax::advanced && startsWith("***:")) {
            copy(4);
        }
        if (syntax_ == Syntax::advanced) {
            embeddedOptions();
        }
        if (syntax_ == Syntax::literal) {
            literal();
            return;
        }
        while (!atEnd()) {
            step();
        }
    }

    // (?letters) at the start of an advanced expression: kept without i;
    // b, e and q change the reading of the rest.
    void embeddedOptions() {
        if (!(peek() == '(' && peek(1) == '?' && isLetter(static_cast<unsigned char>(peek(2))))) {
            return;
        }
        std::size_t end = at_ + 2;
        while (end < in_.size() && isLetter(static_cast<unsigned char>(in_[end]))) {
            ++end;
        }
        if (end >= in_.size() || in_[end] != ')') {
            copy(end - at_);  // malformed: the server reports it
            return;
        }
        StringInfoData kept;
        initStringInfo(&kept);
        for (std::size_t i = at_ + 2; i < end; ++i) {
            const char option = in_[i];
            switch (option) {
                case 'b':
                    syntax_ = Syntax::basic;
                    break;
                case 'e':
                    syntax_ = Syntax::extended;
                    break;
                case 'q':
                    syntax_ = Syntax::literal;
                    break;
                case 'x':
                    expanded_ = true;
                    break;
                case 't':
                    expanded_ = false;
                    break;
                default:
                    break;
            }
            if (option != 'i') {
                appendStringInfoChar(&kept, option);
            }
        }
        at_ = end + 1;
        if (syntax_ != Syntax::literal && kept.len > 0) {
            appendStringInfo(&out_, "(?%s)", kept.data);
        }
        pfree(kept.data);
    }

    // The rest of the pattern taken literally, as an advanced expression.
    void literal() {
        literal_ = true;
        while (!atEnd()) {
            const char c = peek();
            if (isLetter(static_cast<unsigned char>(c))) {
                both(c);
                ++at_;
            } else if (static_cast<unsigned char>(c) < 0x80U && !isDigit(c)) {
                appendStringInfoChar(&out_, '\\');
                copy(1);
            } else {
                copy(characterLength());
            }
        }
    }

    // One element outside bracket expressions.
    void step() {
        const char c = peek();
        if (isLetter(static_cast<unsigned char>(c))) {
            both(c);
            ++at_;
        } else if (c == '[') {
            bracket();
        } else if (c == '\\') {
            escape();
        } else if (c == '#' && expanded_) {
            while (!atEnd() && peek() != '\n') {
                copy(characterLength());
            }
        } else if (syntax_ == Syntax::advanced && startsWith("(?#")) {
            while (!atEnd() && peek() != ')') {
                copy(characterLength());
            }
            copy(1);
        } else {
            copy(characterLength());
        }
    }

    // A code named by hex digits after \x (any number), \u (4), \U (8).
    bool hexCode(std::size_t from, std::size_t most, unsigned& code, std::size_t& end) const {
        code = 0;
        end = from;
        while (end < in_.size() && end - from < most && hexValue(in_[end]) >= 0) {
            code = code < 0x10000000U ? code * 16U + static_cast<unsigned>(hexValue(in_[end])) : 0xFFFFFFFFU;
            ++end;
        }
        return end > from && (most == static_cast<std::size_t>(-1) || end - from == most);
    }

    // A code escape at at_ (\x.., \u...., \U........) in an advanced
    // expression: its code and length, or false.
    bool codeEscape(unsigned& code, std::size_t& length) const {
        const char kind = peek(1);
        std::size_t most = 0;
        if (kind == 'x') {
            most = static_cast<std::size_t>(-1);
        } else if (kind == 'u') {
            most = 4;
        } else if (kind == 'U') {
            most = 8;
        } else {
            return false;
        }
        std::size_t end = 0;
        if (!hexCode(at_ + 2, most, code, end)) {
            return false;
        }
        length = end - at_;
        return true;
    }

    void escape() {
        if (at_ + 1 >= in_.size()) {
            copy(1);  // a trailing \: the server reports it
            return;
        }
        const char next = peek(1);
        if (syntax_ != Syntax::advanced) {
            // In basic and extended expressions \ before a letter takes it
            // literally; \( \{ \1 \< and the like stay.
            if (isLetter(static_cast<unsigned char>(next))) {
                both(next);
                at_ += 2;
            } else {
                copy(1);
                copy(characterLength());
            }
            return;
        }
        unsigned code = 0;
        std::size_t length = 0;
        if (codeEscape(code, length)) {
            if (isLetter(code)) {
                both(static_cast<char>(code));
                at_ += length;
            } else {
                copy(length);
            }
            return;
        }
        if (next == 'c') {
            copy(3);  // \cX: a control character
            return;
        }
        copy(1);
        copy(characterLength());
    }

    // [:class:], [.x.] or [=x=] in a bracket expression: copied; a single
    // letter in the last two gains its other case.
    void bracketName(Letters& letters, long& code) {
        const char kind = peek(1);
        const std::size_t start = at_ + 2;
        std::size_t end = start;
        while (end + 1 < in_.size() && !(in_[end] == kind && in_[end + 1] == ']')) {
            ++end;
        }
        if (kind != ':' && end == start + 1 && isLetter(static_cast<unsigned char>(in_[start]))) {
            letters.addOtherOf(in_[start]);
            code = static_cast<unsigned char>(in_[start]);
        }
        copy(end + 2 - at_);
    }

    // An escape in a bracket expression of an advanced expression. A code
    // escape is written as \U and 8 digits: \x would take the hex letters
    // added after it as its own digits.
    void bracketEscape(Letters& letters, long& code) {
        unsigned value = 0;
        std::size_t length = 0;
        if (codeEscape(value, length)) {
            if (isLetter(value)) {
                letters.addOtherOf(static_cast<char>(value));
            }
            code = static_cast<long>(value);
            appendStringInfo(&out_, "\\U%08X", value);
            at_ += length;
            return;
        }
        const char next = peek(1);
        if (!isAlnum(next)) {
            code = static_cast<unsigned char>(next);
        }
        if (next == 'c') {
            copy(3);
            return;
        }
        copy(1);
        copy(characterLength());
    }

    // One item of a bracket expression: its code (for ranges) when it is
    // one character, else -1 as `code`.
    void bracketItem(Letters& letters, long& code) {
        code = -1;
        const char c = peek();
        if (c == '[' && (peek(1) == ':' || peek(1) == '.' || peek(1) == '=')) {
            bracketName(letters, code);
            return;
        }
        if (c == '\\' && syntax_ == Syntax::advanced && at_ + 1 < in_.size()) {
            bracketEscape(letters, code);
            return;
        }
        const std::size_t length = characterLength();
        if (length == 1) {
            code = static_cast<unsigned char>(c);
            if (isLetter(static_cast<unsigned char>(c))) {
                letters.addOtherOf(c);
            }
        } else {
            code = 0x80;  // any character beyond ASCII: above every letter
        }
        copy(length);
    }

    // [...]: copied, with the other case of its letters and ranges added
    // before the closing ] (before a trailing literal -, which must stay
    // last).
    void bracket() {
        copy(1);
        if (peek() == '^') {
            copy(1);
        }
        Letters letters;
        bool first = true;
        long previous = -1;  // the last single item, which a - may extend
        bool trailingHyphen = false;
        while (!atEnd() && !(peek() == ']' && !first)) {
            trailingHyphen = false;
            if (peek() == '-' && !first && previous >= 0 && peek(1) != ']' && at_ + 1 < in_.size()) {
                copy(1);
                long high = -1;
                bracketItem(letters, high);
                if (high >= 0) {
                    letters.addRange(static_cast<unsigned>(previous), static_cast<unsigned>(high));
                }
                previous = -1;
            } else if (peek() == '-' && peek(1) == ']' && !first) {
                trailingHyphen = true;
                ++at_;
                break;
            } else {
                bracketItem(letters, previous);
            }
            first = false;
        }
        letters.appendTo(&out_);
        if (trailingHyphen) {
            appendStringInfoChar(&out_, '-');
        }
        copy(1);  // ] (or nothing: the server reports an open bracket)
    }

    std::string_view in_;
    std::size_t at_ = 0;
    Syntax syntax_ = Syntax::advanced;
    bool expanded_ = false;
    bool literal_ = false;
    StringInfoData out_{};
    StringInfoData flagsOut_{};
};

// The collation the server's regex functions need: the call's, or the
// database's default when the arguments carry none (lctext has none).
void settleCollation(FunctionCallInfo fcinfo) {
    if (!OidIsValid(fcinfo->fncollation)) {
        fcinfo->fncollation = DEFAULT_COLLATION_OID;
    }
}

// A pattern and flags as given, with their rewrites, kept in fn_extra
// (one block in the function's memory context): a query with a constant
// pattern rewrites it once.
struct CachedRewrite {
    std::size_t patternSize;
    std::size_t flagsSize;
    Datum pattern;  // the rewrites
    Datum flags;
    char* source;  // the pattern's bytes, then the flags', after the struct
};

bool sameSource(const CachedRewrite* cached, std::string_view pattern, std::string_view flags) {
    return cached->patternSize == pattern.size() && cached->flagsSize == flags.size() &&
           (pattern.empty() || std::memcmp(cached->source, pattern.data(), pattern.size()) == 0) &&
           (flags.empty() || std::memcmp(cached->source + pattern.size(), flags.data(), flags.size()) == 0);
}

CachedRewrite* rewriteInto(MemoryContext context, std::string_view pattern, std::string_view flags) {
    MemoryContext old = MemoryContextSwitchTo(context);
    const Rewriter rewriter(pattern, flags);
    auto* cached = static_cast<CachedRewrite*>(palloc(sizeof(CachedRewrite) + pattern.size() + flags.size()));
    cached->source = static_cast<char*>(static_cast<void*>(cached + 1));
    cached->patternSize = pattern.size();
    cached->flagsSize = flags.size();
    cached->pattern = PointerGetDatum(rewriter.pattern());
    cached->flags = PointerGetDatum(rewriter.flags());
    if (!pattern.empty()) {
        std::memcpy(cached->source, pattern.data(), pattern.size());
    }
    if (!flags.empty()) {
        std::memcpy(cached->source + pattern.size(), flags.data(), flags.size());
    }
    MemoryContextSwitchTo(old);
    return cached;
}

// The rewrites for this call: fn_extra's when made from the same bytes, else
// made anew. A set-returning function's fn_extra is the server's: its
// rewrites are made for each first call.
const CachedRewrite* rewriteFor(FunctionCallInfo fcinfo, std::string_view pattern, std::string_view flags,
                                bool returnsSet) {
    FmgrInfo* info = fcinfo->flinfo;
    if (returnsSet) {
        return rewriteInto(CurrentMemoryContext, pattern, flags);
    }
    auto* cached = static_cast<CachedRewrite*>(info->fn_extra);
    if (cached != nullptr && sameSource(cached, pattern, flags)) {
        return cached;
    }
    if (cached != nullptr) {
        pfree(DatumGetPointer(cached->pattern));
        pfree(DatumGetPointer(cached->flags));
        pfree(cached);
    }
    cached = rewriteInto(info->fn_mcxt, pattern, flags);
    info->fn_extra = cached;
    return cached;
}

// The server's function called with the pattern argument (and the flags
// argument, when there is one: flagsIndex >= 0) replaced by their rewrites
// for the call, then put back: the executor stores constant arguments in
// fcinfo once, for every row. A set-returning function keeps its state in
// fn_extra from its first call on and reads its arguments only then.
Datum callRewritten(FunctionCallInfo fcinfo, PGFunction server, int flagsIndex, bool returnsSet) {
    settleCollation(fcinfo);
    constexpr int patternIndex = 1;
    if (returnsSet && fcinfo->flinfo->fn_extra != nullptr) {
        return server(fcinfo);
    }
    const Datum pattern = fcinfo->args[patternIndex].value;
    const Datum flags = flagsIndex >= 0 ? fcinfo->args[flagsIndex].value : Datum(0);
    const std::string_view flagsText = flagsIndex >= 0 ? viewOf(PG_GETARG_TEXT_PP(flagsIndex)) : std::string_view();
    const CachedRewrite* rewrite = rewriteFor(fcinfo, viewOf(PG_GETARG_TEXT_PP(patternIndex)), flagsText, returnsSet);
    fcinfo->args[patternIndex].value = rewrite->pattern;
    if (flagsIndex >= 0) {
        fcinfo->args[flagsIndex].value = rewrite->flags;
    }
    const Datum result = server(fcinfo);
    fcinfo->args[patternIndex].value = pattern;
    if (flagsIndex >= 0) {
        fcinfo->args[flagsIndex].value = flags;
    }
    return result;
}

}  // namespace

extern "C" {

// The rewrites themselves, for the tests and for looking.
PGDLLEXPORT Datum lctext_regex_pattern(PG_FUNCTION_ARGS) {
    const Rewriter rewriter(viewOf(PG_GETARG_TEXT_PP(0)), viewOf(PG_GETARG_TEXT_PP(1)));
    PG_RETURN_TEXT_P(rewriter.pattern());
}
PGDLLEXPORT Datum lctext_regex_flags(PG_FUNCTION_ARGS) {
    const Rewriter rewriter(viewOf(PG_GETARG_TEXT_PP(0)), viewOf(PG_GETARG_TEXT_PP(1)));
    PG_RETURN_TEXT_P(rewriter.flags());
}

// Each function: the server's function of the same arguments, the pattern
// being argument 1 and the flags, where given, the argument named.
PGDLLEXPORT Datum lctext_regexeq(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexeq, -1, false);
}
PGDLLEXPORT Datum lctext_regexne(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexne, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_match_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_match_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_match(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_match, 2, false);
}
PGDLLEXPORT Datum lctext_regexp_matches_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_matches_no_flags, -1, true);
}
PGDLLEXPORT Datum lctext_regexp_matches(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_matches, 2, true);
}
PGDLLEXPORT Datum lctext_regexp_replace_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexreplace_noopt, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_replace(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexreplace, 3, false);
}
PGDLLEXPORT Datum lctext_regexp_replace_start(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexreplace_extended_no_n, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_replace_start_n(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexreplace_extended_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_replace_start_n_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, textregexreplace_extended, 5, false);
}
PGDLLEXPORT Datum lctext_regexp_split_to_array_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_split_to_array_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_split_to_array(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_split_to_array, 2, false);
}
PGDLLEXPORT Datum lctext_regexp_split_to_table_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_split_to_table_no_flags, -1, true);
}
PGDLLEXPORT Datum lctext_regexp_split_to_table(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_split_to_table, 2, true);
}
PGDLLEXPORT Datum lctext_regexp_count_no_start(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_count_no_start, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_count_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_count_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_count(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_count, 3, false);
}
PGDLLEXPORT Datum lctext_regexp_instr_no_start(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr_no_start, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_instr_no_n(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr_no_n, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_instr_no_endoption(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr_no_endoption, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_instr_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_instr_no_subexpr(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr_no_subexpr, 5, false);
}
PGDLLEXPORT Datum lctext_regexp_instr(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_instr, 5, false);
}
PGDLLEXPORT Datum lctext_regexp_like_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_like_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_like(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_like, 2, false);
}
PGDLLEXPORT Datum lctext_regexp_substr_no_start(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_substr_no_start, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_substr_no_n(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_substr_no_n, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_substr_no_flags(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_substr_no_flags, -1, false);
}
PGDLLEXPORT Datum lctext_regexp_substr_no_subexpr(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_substr_no_subexpr, 4, false);
}
PGDLLEXPORT Datum lctext_regexp_substr(PG_FUNCTION_ARGS) {
    return callRewritten(fcinfo, regexp_substr, 4, false);
}

}  // extern "C"
