// SPDX-License-Identifier: MIT
// The PostgreSQL extension lcutil: the type lctext (text that compares in
// lcUtil's order, only a-z folding to A-Z, in every encoding and locale) and
// the functions lcutil_compare. The SQL objects are in lcutil--1.0.sql and
// the upgrades lcutil--1.0--1.1.sql and lcutil--1.1--1.2.sql; the string
// and regular expression functions in lctext_functions.cpp and
// lctext_regex.cpp.
//
// Every entry point is extern "C" and calls PostgreSQL only where no C++
// object with a destructor is alive: ereport() and out-of-memory errors
// leave through longjmp. The module is built without exceptions.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <new>
#include <string_view>

#include "lcUtil.hpp"
#include "like_pattern.hpp"

// The module is built with hidden visibility: PG_MODULE_MAGIC's function
// and the SQL functions (marked PGDLLEXPORT below) are its exports.
#if defined(__GNUC__) && !defined(PGDLLEXPORT)
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif

extern "C" {
#include "postgres.h"

#include "access/detoast.h"
#include "access/stratnum.h"
#include "catalog/pg_am_d.h"
#include "catalog/pg_collation_d.h"
#include "catalog/pg_type_d.h"
#include "commands/defrem.h"
#include "common/hashfn.h"
#include "fmgr.h"
#include "lib/hyperloglog.h"
#include "mb/pg_wchar.h"
#include "nodes/makefuncs.h"
#include "nodes/nodeFuncs.h"
#include "nodes/pathnodes.h"
#include "nodes/supportnodes.h"
#include "port/pg_bswap.h"
#include "utils/builtins.h"
#include "utils/fmgrprotos.h"
#include "utils/lsyscache.h"
#include "utils/sortsupport.h"

PG_MODULE_MAGIC;

PG_FUNCTION_INFO_V1(lctext_eq);
PG_FUNCTION_INFO_V1(lctext_ne);
PG_FUNCTION_INFO_V1(lctext_lt);
PG_FUNCTION_INFO_V1(lctext_le);
PG_FUNCTION_INFO_V1(lctext_gt);
PG_FUNCTION_INFO_V1(lctext_ge);
PG_FUNCTION_INFO_V1(lctext_cmp);
PG_FUNCTION_INFO_V1(lctext_sortsupport);
PG_FUNCTION_INFO_V1(lctext_equalimage);
PG_FUNCTION_INFO_V1(lctext_hash);
PG_FUNCTION_INFO_V1(lctext_hash_extended);
PG_FUNCTION_INFO_V1(lctext_smaller);
PG_FUNCTION_INFO_V1(lctext_larger);
PG_FUNCTION_INFO_V1(lctext_like);
PG_FUNCTION_INFO_V1(lctext_notlike);
PG_FUNCTION_INFO_V1(lctext_like_support);
PG_FUNCTION_INFO_V1(lctext_starts_with);
PG_FUNCTION_INFO_V1(lctext_starts_with_support);
PG_FUNCTION_INFO_V1(lcutil_compare);
PG_FUNCTION_INFO_V1(lcutil_compare_count);
}

namespace {

// PostgreSQL's nodes are C structs that start with their tag: a pointer to
// one is taken as a pointer to another by way of void*.
template <typename To, typename From>
To* as(From* pointer) {
    return static_cast<To*>(static_cast<void*>(pointer));
}
template <typename To, typename From>
const To* as(const From* pointer) {
    return static_cast<const To*>(static_cast<const void*>(pointer));
}

std::string_view viewOf(text* value) {
    return {VARDATA_ANY(value), static_cast<std::size_t>(VARSIZE_ANY_EXHDR(value))};
}

// The value behind a datum, detoasted (packed short headers stay as they
// are); release() frees it when detoasting made a copy. The test for a
// stored or compressed value is pg_detoast_datum_packed's own, inline: in
// sorts most values need nothing, and the call is saved.
text* unpack(Datum datum) {
    auto* value = static_cast<text*>(static_cast<void*>(DatumGetPointer(datum)));
    return VARATT_IS_COMPRESSED(value) || VARATT_IS_EXTERNAL(value) ? pg_detoast_datum_packed(value) : value;
}

class Argument {
public:
    explicit Argument(Datum original) : datum_(original), value_(unpack(original)) {}
    [[nodiscard]] std::string_view view() const { return viewOf(value_); }
    void release() const {
        if (PointerGetDatum(value_) != datum_) {
            pfree(value_);
        }
    }

private:
    Datum datum_;
    text* value_;
};

int compareDatums(Datum first, Datum second) {
    const Argument a(first);
    const Argument b(second);
    const int result = lcutil::compare(a.view(), b.view());
    a.release();
    b.release();
    return result;
}

bool equalDatums(Datum first, Datum second) {
    // Equal values have equal sizes: a different size needs no detoasting.
    if (toast_raw_datum_size(first) != toast_raw_datum_size(second)) {
        return false;
    }
    const Argument a(first);
    const Argument b(second);
    const bool result = lcutil::equal(a.view(), b.view());
    a.release();
    b.release();
    return result;
}

constexpr unsigned char fold(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<unsigned char>(byte - ('a' - 'A')) : byte;
}

template <typename Byte>
void foldInto(Byte* target, std::string_view source) {
    for (std::size_t i = 0; i < source.size(); ++i) {
        target[i] = static_cast<Byte>(fold(static_cast<unsigned char>(source[i])));
    }
}

// A text value holding the folded bytes of source, in the current memory context.
text* foldedCopy(std::string_view source) {
    auto* copy = static_cast<text*>(palloc(VARHDRSZ + source.size()));
    SET_VARSIZE(copy, VARHDRSZ + source.size());
    foldInto(VARDATA(copy), source);
    return copy;
}

// A hash of the folded bytes: values that are = hash alike. PostgreSQL's
// own hash_any, so hash indexes keep their meaning across processes,
// builds and machines of one byte order.
constexpr std::size_t kStackFold = 256;

uint64 hashFolded(Datum datum, bool extended, uint64 seed) {
    const Argument argument(datum);
    const std::string_view bytes = argument.view();
    unsigned char stack[kStackFold];
    unsigned char* folded = bytes.size() <= kStackFold ? stack : static_cast<unsigned char*>(palloc(bytes.size()));
    foldInto(folded, bytes);
    const int size = static_cast<int>(bytes.size());
    const uint64 result =
        extended ? DatumGetUInt64(hash_any_extended(folded, size, seed)) : DatumGetUInt32(hash_any(folded, size));
    if (folded != stack) {
        pfree(folded);
    }
    argument.release();
    return result;
}

// ---- sort support -------------------------------------------------------

// The abbreviated key: the first bytes of the value folded, zero-padded, as
// an unsigned big-endian number. Keys order like the values: values with a
// smaller key compare smaller (the deciding position lies among these bytes,
// or the value ends there, its padding 0 below any byte of text); equal
// keys leave the decision to the full comparison.
struct AbbreviationState {
    hyperLogLogState keys;
    bool settled;
};

Datum abbreviate(Datum original, SortSupport ssup) {
    const Argument argument(original);
    const std::string_view bytes = argument.view();
    unsigned char prefix[sizeof(Datum)] = {};
    const std::size_t take = bytes.size() < sizeof prefix ? bytes.size() : sizeof prefix;
    foldInto(prefix, std::string_view(bytes.data(), take));
    argument.release();
    Datum key = 0;
    std::memcpy(&key, prefix, sizeof key);
    key = DatumBigEndianToNative(key);

    auto* state = static_cast<AbbreviationState*>(ssup->ssup_extra);
    const auto wide = static_cast<std::uint64_t>(key);
    addHyperLogLog(&state->keys, hash_bytes_uint32(static_cast<uint32>(wide ^ (wide >> 32U))));
    return key;
}

// Gives up abbreviation only when, after 10000 values, the keys are all
// alike: then every comparison would fall through to the full one. A few
// distinct keys (paths under a few folders) still settle the first levels
// of a sort without touching the values. Once 100000 distinct keys are seen
// it is kept for good.
bool abortAbbreviation(int count, SortSupport ssup) {
    auto* state = static_cast<AbbreviationState*>(ssup->ssup_extra);
    if (count < 10000 || state->settled) {
        return false;
    }
    const double keys = estimateHyperLogLog(&state->keys);
    if (keys >= 100000.0) {
        state->settled = true;
        return false;
    }
    return keys < 1.5;
}

int fullComparator(Datum first, Datum second, SortSupport /*ssup*/) {
    return compareDatums(first, second);
}

bool argumentsEqual(FunctionCallInfo fcinfo) {
    return equalDatums(PG_GETARG_DATUM(0), PG_GETARG_DATUM(1));
}
int argumentsCompared(FunctionCallInfo fcinfo) {
    return compareDatums(PG_GETARG_DATUM(0), PG_GETARG_DATUM(1));
}

// The server's matcher on folded copies of the value and the pattern: only
// the bytes a-z change, so the pattern's %, _ and \ keep their meaning; the
// C collation makes the match byte- and character-exact.
bool likeByServer(std::string_view value, std::string_view pattern) {
    text* foldedValue = foldedCopy(value);
    text* foldedPattern = foldedCopy(pattern);
    const Datum result = DirectFunctionCall2Coll(textlike, C_COLLATION_OID, PointerGetDatum(foldedValue),
                                                 PointerGetDatum(foldedPattern));
    pfree(foldedValue);
    pfree(foldedPattern);
    return DatumGetBool(result);
}

// A compiled pattern and the bytes it was compiled from, in one block in
// the function's memory context (fn_extra): a query with a constant
// pattern compiles it once. compiled is false where the server's matcher
// decides: a multibyte encoding other than UTF-8 (its characters may hold
// ASCII-range bytes a search would match on their own), or a pattern ending
// in a lone escape (the server reports the error).
struct CompiledLike {
    std::size_t size = 0;
    const char* source = nullptr;
    bool compiled = false;
    bool stable = false;  // the pattern is a constant of the expression: the same on every call
    lcutil::like::Pattern pattern;
};

// The next `count` objects of T from cursor, aligned, within `space` bytes.
template <typename T>
T* carve(void*& cursor, std::size_t& space, std::size_t count) {
    void* start = std::align(alignof(T), sizeof(T) * count, cursor, space);
    cursor = static_cast<char*>(start) + sizeof(T) * count;
    space -= sizeof(T) * count;
    return static_cast<T*>(start);
}

CompiledLike* compileLike(MemoryContext context, std::string_view pattern) {
    namespace like = lcutil::like;
    const like::Room room = like::roomFor(pattern);
    const std::size_t bytes = sizeof(CompiledLike) + alignof(like::Piece) + pattern.size() + room.literal +
                              room.pieces * sizeof(like::Piece) + room.segments * sizeof(like::Segment) +
                              alignof(like::Segment);
    // Any pattern text takes (up to 1 GB): past MaxAllocSize when it has
    // many pieces, hence the huge allocation.
    void* cursor = MemoryContextAllocExtended(context, bytes, MCXT_ALLOC_HUGE);
    std::size_t space = bytes;
    auto* compiled = ::new (static_cast<void*>(carve<CompiledLike>(cursor, space, 1))) CompiledLike();
    char* source = carve<char>(cursor, space, pattern.size());
    char* literal = carve<char>(cursor, space, room.literal);
    auto* pieces = carve<like::Piece>(cursor, space, room.pieces);
    auto* segments = carve<like::Segment>(cursor, space, room.segments);
    if (!pattern.empty()) {
        std::memcpy(source, pattern.data(), pattern.size());
    }
    compiled->size = pattern.size();
    compiled->source = source;
    const int encoding = GetDatabaseEncoding();
    if (pg_database_encoding_max_length() == 1 || encoding == PG_UTF8) {
        const auto characters = encoding == PG_UTF8 ? like::Characters::utf8 : like::Characters::bytes;
        compiled->compiled = like::compile(pattern, characters, literal, pieces, segments, compiled->pattern);
    }
    return compiled;
}

// Whether the call's pattern is a constant of its expression. (Not any
// parameter: PL/pgSQL evaluates a simple expression again and again with
// new parameter values through one FmgrInfo.)
bool patternIsConstant(FmgrInfo* info) {
    const Node* expression = info->fn_expr;
    const List* args = nullptr;
    if (expression != nullptr && IsA(expression, OpExpr)) {
        args = as<OpExpr>(expression)->args;
    } else if (expression != nullptr && IsA(expression, FuncExpr)) {
        args = as<FuncExpr>(expression)->args;
    }
    return list_length(args) == 2 && IsA(lsecond(args), Const);
}

// The compiled pattern for this call: fn_extra's when the pattern is a
// constant or was compiled from the same bytes, else compiled anew
// (replacing it).
const CompiledLike* likeFor(FunctionCallInfo fcinfo, std::string_view pattern) {
    FmgrInfo* info = fcinfo->flinfo;
    if (info == nullptr) {
        return compileLike(CurrentMemoryContext, pattern);
    }
    auto* cached = static_cast<CompiledLike*>(info->fn_extra);
    if (cached != nullptr &&
        (cached->stable || (cached->size == pattern.size() &&
                            (pattern.empty() || std::memcmp(cached->source, pattern.data(), pattern.size()) == 0)))) {
        return cached;
    }
    if (cached != nullptr) {
        pfree(cached);
    }
    cached = compileLike(info->fn_mcxt, pattern);
    cached->stable = patternIsConstant(info);
    info->fn_extra = cached;
    return cached;
}

bool like(FunctionCallInfo fcinfo) {
    const Argument value(PG_GETARG_DATUM(0));
    const Argument pattern(PG_GETARG_DATUM(1));
    const CompiledLike* compiled = likeFor(fcinfo, pattern.view());
    const bool result = compiled->compiled ? lcutil::like::matches(compiled->pattern, value.view())
                                           : likeByServer(value.view(), pattern.view());
    value.release();
    pattern.release();
    return result;
}

// ---- prefix search through the btree index ------------------------------

// A pattern's literal start, folded: the bytes before its first unescaped %
// or _, with \ taking the next byte literally. In every server encoding the
// bytes of a multibyte character are all 0x80 or above, so the ASCII bytes
// %, _ and \ are always characters of their own. exact: the whole pattern
// is literal (no wildcard). valid: false when the pattern ends in a lone \,
// which LIKE reports as an error (the planner leaves such a pattern alone).
struct Prefix {
    std::size_t length = 0;  // bytes of the pattern's folded literal start written to buffer
    bool exact = false;
    bool valid = true;
};

Prefix likePrefix(std::string_view pattern, unsigned char* buffer) {
    Prefix prefix;
    for (std::size_t i = 0; i < pattern.size(); ++i) {
        auto byte = static_cast<unsigned char>(pattern[i]);
        if (byte == '%' || byte == '_') {
            return prefix;
        }
        if (byte == '\\') {
            if (++i == pattern.size()) {
                prefix.valid = false;
                return prefix;
            }
            byte = static_cast<unsigned char>(pattern[i]);
        }
        buffer[prefix.length++] = fold(byte);
    }
    prefix.exact = true;
    return prefix;
}

// The successor of one ASCII byte in lctext's order: a-z never occur
// folded, so after the backquote comes the brace.
unsigned char asciiSuccessor(unsigned byte) {
    return static_cast<unsigned char>(byte == 0x60U ? 0x7BU : byte + 1U);
}

// The successor in UTF-8 of the character bytes[start, length): the next
// code point (surrogates skipped), or 0 after U+10FFFF. Its new end.
std::size_t utf8Successor(unsigned char* bytes, std::size_t start, std::size_t length) {
    if (length - start == 1 && bytes[start] < 0x7FU) {
        bytes[start] = asciiSuccessor(bytes[start]);
        return length;
    }
    pg_wchar code = utf8_to_unicode(bytes + start);
    code = code == 0xD7FFU ? 0xE000U : code + 1U;
    if (code > 0x10FFFFU) {
        return 0;
    }
    // The next code point is at most one byte wider: the caller's buffer
    // holds 4 bytes more than the prefix.
    unsigned char encoded[4];
    unicode_to_utf8(code, encoded);
    const auto width = static_cast<std::size_t>(pg_utf_mblen(encoded));
    std::memcpy(bytes + start, encoded, width);
    return start + width;
}

// The first folded value after every folded value that starts with
// bytes[0, length): the prefix's successor, written over it; its new length,
// or 0 when there is none (every byte 0xFF, or nothing left). lctext orders
// by folded bytes, and a-z never occur folded, so after the backquote (0x60)
// comes the brace (0x7B). In UTF-8 the last character is replaced by the
// next code point (surrogates skipped), so that the bound stays valid text;
// in the other multibyte encodings trailing multibyte characters are dropped
// (a wider, still correct, range) and the last ASCII byte stepped.
std::size_t successor(unsigned char* bytes, std::size_t length) {
    const int encoding = GetDatabaseEncoding();
    const bool singleByte = pg_database_encoding_max_length() == 1;
    while (length > 0) {
        std::size_t start = length - 1;
        if (singleByte || (encoding != PG_UTF8 && bytes[start] < 0x7FU)) {
            if (bytes[start] == 0xFFU) {
                --length;
                continue;
            }
            bytes[start] = asciiSuccessor(bytes[start]);
            return length;
        }
        if (encoding != PG_UTF8) {
            // EUC and MULE: every byte of a multibyte character is 0x80 or
            // above; drop them (and 0x7F) and step the ASCII byte before.
            while (start > 0 && bytes[start - 1] >= 0x80U) {
                --start;
            }
            length = start;
            continue;
        }
        // UTF-8: continuation bytes are 0x80-0xBF.
        while (start > 0 && (bytes[start] & 0xC0U) == 0x80U) {
            --start;
        }
        const std::size_t end = utf8Successor(bytes, start, length);
        if (end > 0) {
            return end;
        }
        length = start;
    }
    return 0;
}

Const* lctextConst(Oid type, const unsigned char* bytes, std::size_t length) {
    text* value = cstring_to_text_with_len(as<char>(bytes), static_cast<int>(length));
    return makeConst(type, -1, InvalidOid, -1, PointerGetDatum(value), false, false);
}

enum class PatternKind { like, prefix };

// SupportRequestIndexCondition for `index key LIKE constant` (and ILIKE, the
// same function) and `starts_with(index key, constant)` on a btree index of
// lctext's default operator class: the range key >= P AND key < successor(P)
// on the folded literal start P, lossy (the clause stays as a filter), or
// key = P, exact, for a pattern without wildcards. Anything else (another
// index, a pattern known only at run time, an empty prefix) gets no index
// condition.
Node* prefixIndexCondition(Node* request, PatternKind kind) {
    if (!IsA(request, SupportRequestIndexCondition)) {
        return nullptr;
    }
    auto* req = as<SupportRequestIndexCondition>(request);
    List* args = nullptr;
    if (IsA(req->node, OpExpr)) {
        args = as<OpExpr>(req->node)->args;
    } else if (IsA(req->node, FuncExpr)) {
        args = as<FuncExpr>(req->node)->args;
    }
    if (req->indexarg != 0 || list_length(args) != 2 || req->index->relam != BTREE_AM_OID) {
        return nullptr;
    }
    auto* key = static_cast<Expr*>(linitial(args));
    auto* patternNode = static_cast<Node*>(lsecond(args));
    if (!IsA(patternNode, Const) || as<Const>(patternNode)->constisnull) {
        return nullptr;
    }
    const Oid type = exprType(as<Node>(key));
    const Oid opclass = GetDefaultOpClass(type, BTREE_AM_OID);
    if (!OidIsValid(opclass) || get_opclass_family(opclass) != req->opfamily) {
        return nullptr;
    }
    const Oid less = get_opfamily_member(req->opfamily, type, type, BTLessStrategyNumber);
    const Oid greaterEqual = get_opfamily_member(req->opfamily, type, type, BTGreaterEqualStrategyNumber);
    const Oid equal = get_opfamily_member(req->opfamily, type, type, BTEqualStrategyNumber);
    if (!OidIsValid(less) || !OidIsValid(greaterEqual) || !OidIsValid(equal)) {
        return nullptr;
    }

    const Argument pattern(as<Const>(patternNode)->constvalue);
    const std::string_view view = pattern.view();
    // Room for the successor's wider last character.
    auto* bytes = static_cast<unsigned char*>(palloc(view.size() + 4));
    Prefix prefix;
    if (kind == PatternKind::like) {
        prefix = likePrefix(view, bytes);
    } else {
        foldInto(bytes, view);
        prefix.length = view.size();
    }
    pattern.release();
    List* conditions = NIL;
    if (prefix.valid && prefix.exact) {
        conditions =
            lappend(NIL, make_opclause(equal, BOOLOID, false, key, as<Expr>(lctextConst(type, bytes, prefix.length)),
                                       InvalidOid, InvalidOid));
        req->lossy = false;
    } else if (prefix.valid && prefix.length > 0) {
        conditions =
            lappend(NIL, make_opclause(greaterEqual, BOOLOID, false, key,
                                       as<Expr>(lctextConst(type, bytes, prefix.length)), InvalidOid, InvalidOid));
        const std::size_t bound = successor(bytes, prefix.length);
        if (bound > 0) {
            conditions =
                lappend(conditions, make_opclause(less, BOOLOID, false, key, as<Expr>(lctextConst(type, bytes, bound)),
                                                  InvalidOid, InvalidOid));
        }
        req->lossy = true;
    }
    pfree(bytes);
    return as<Node>(conditions);
}

}  // namespace

extern "C" {

PGDLLEXPORT Datum lctext_eq(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(argumentsEqual(fcinfo));
}
PGDLLEXPORT Datum lctext_ne(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(!argumentsEqual(fcinfo));
}
PGDLLEXPORT Datum lctext_lt(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(argumentsCompared(fcinfo) < 0);
}
PGDLLEXPORT Datum lctext_le(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(argumentsCompared(fcinfo) <= 0);
}
PGDLLEXPORT Datum lctext_gt(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(argumentsCompared(fcinfo) > 0);
}
PGDLLEXPORT Datum lctext_ge(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(argumentsCompared(fcinfo) >= 0);
}
PGDLLEXPORT Datum lctext_cmp(PG_FUNCTION_ARGS) {
    PG_RETURN_INT32(argumentsCompared(fcinfo));
}

PGDLLEXPORT Datum lctext_sortsupport(PG_FUNCTION_ARGS) {
    auto* ssup = static_cast<SortSupport>(static_cast<void*>(PG_GETARG_POINTER(0)));
    ssup->comparator = fullComparator;
    // Abbreviated keys pay where a Datum holds 8 bytes.
    if (ssup->abbreviate && sizeof(Datum) == 8) {
        auto* state = static_cast<AbbreviationState*>(MemoryContextAlloc(ssup->ssup_cxt, sizeof(AbbreviationState)));
        initHyperLogLog(&state->keys, 10);
        state->settled = false;
        ssup->ssup_extra = state;
        ssup->comparator = ssup_datum_unsigned_cmp;
        ssup->abbrev_converter = abbreviate;
        ssup->abbrev_abort = abortAbbreviation;
        ssup->abbrev_full_comparator = fullComparator;
    }
    PG_RETURN_VOID();
}

// 'A' = 'a' with different bytes: an index may not deduplicate by image.
PGDLLEXPORT Datum lctext_equalimage(PG_FUNCTION_ARGS) {
    static_cast<void>(fcinfo);
    PG_RETURN_BOOL(false);
}

PGDLLEXPORT Datum lctext_hash(PG_FUNCTION_ARGS) {
    PG_RETURN_UINT32(static_cast<uint32>(hashFolded(PG_GETARG_DATUM(0), false, 0)));
}

PGDLLEXPORT Datum lctext_hash_extended(PG_FUNCTION_ARGS) {
    PG_RETURN_UINT64(hashFolded(PG_GETARG_DATUM(0), true, static_cast<uint64>(PG_GETARG_INT64(1))));
}

PGDLLEXPORT Datum lctext_smaller(PG_FUNCTION_ARGS) {
    PG_RETURN_DATUM(argumentsCompared(fcinfo) <= 0 ? PG_GETARG_DATUM(0) : PG_GETARG_DATUM(1));
}

PGDLLEXPORT Datum lctext_larger(PG_FUNCTION_ARGS) {
    PG_RETURN_DATUM(argumentsCompared(fcinfo) >= 0 ? PG_GETARG_DATUM(0) : PG_GETARG_DATUM(1));
}

PGDLLEXPORT Datum lctext_like(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(like(fcinfo));
}
PGDLLEXPORT Datum lctext_notlike(PG_FUNCTION_ARGS) {
    PG_RETURN_BOOL(!like(fcinfo));
}

PGDLLEXPORT Datum lctext_like_support(PG_FUNCTION_ARGS) {
    PG_RETURN_POINTER(prefixIndexCondition(as<Node>(PG_GETARG_POINTER(0)), PatternKind::like));
}

// starts_with(value, prefix): the value's first bytes equal the prefix's,
// a-z folded.
PGDLLEXPORT Datum lctext_starts_with(PG_FUNCTION_ARGS) {
    const Argument value(PG_GETARG_DATUM(0));
    const Argument prefix(PG_GETARG_DATUM(1));
    const std::string_view v = value.view();
    const std::string_view p = prefix.view();
    const bool result = v.size() >= p.size() && lcutil::equal(std::string_view(v.data(), p.size()), p);
    value.release();
    prefix.release();
    PG_RETURN_BOOL(result);
}

PGDLLEXPORT Datum lctext_starts_with_support(PG_FUNCTION_ARGS) {
    PG_RETURN_POINTER(prefixIndexCondition(as<Node>(PG_GETARG_POINTER(0)), PatternKind::prefix));
}

// _VokCompareISOLatin1 on the two values: text holds no zero byte, so the
// length-counted comparison gives the same value.
PGDLLEXPORT Datum lcutil_compare(PG_FUNCTION_ARGS) {
    PG_RETURN_INT32(argumentsCompared(fcinfo));
}

// _VokNCompareISOLatin1 on the two values and the count: the first count
// bytes of each (all of a shorter one) compared length-counted give the
// bounded form's value. Counts above 4294967295 act as 4294967295.
PGDLLEXPORT Datum lcutil_compare_count(PG_FUNCTION_ARGS) {
    const int64 count = PG_GETARG_INT64(2);
    if (count < 0) {
        ereport(ERROR, (errcode(ERRCODE_INVALID_PARAMETER_VALUE),
                        errmsg("lcutil_compare: count must not be negative, got " INT64_FORMAT, count),
                        errhint("A count of 0 compares nothing and gives 0.")));
    }
    const auto bound = static_cast<std::size_t>(count < 4294967295LL ? count : 4294967295LL);
    const Argument a(PG_GETARG_DATUM(0));
    const Argument b(PG_GETARG_DATUM(1));
    // Built from data() and size(): substr's range check would pull in the
    // C++ runtime's throw, which this module does not link.
    const auto first = [bound](std::string_view view) {
        return std::string_view(view.data(), view.size() < bound ? view.size() : bound);
    };
    const int result = lcutil::compare(first(a.view()), first(b.view()));
    a.release();
    b.release();
    PG_RETURN_INT32(result);
}

}  // extern "C"
