// SPDX-License-Identifier: MIT
// The GIN operator class lctext_trgm_ops: LIKE and ILIKE on lctext through
// an index of the values' trigrams (lcutil--1.1--1.2.sql makes it).
//
// A trigram is three consecutive bytes of a value with a-z folded to A-Z,
// the value seen with one 0 byte before and after it (text holds no 0
// byte). Each letter, digit and byte 0x80-0xFF of the value is the middle
// of one indexed trigram; ASCII punctuation is indexed only beside them
// (see indexedMiddle). The key of the trigram (previous, middle, next) is
// the int4 middle << 16 | next << 8 | previous, ordered as int4, so the
// trigrams with one middle byte, or one middle and next byte, are a range
// of keys: a literal of one or two bytes is a partial match over a range.
//
// A pattern gives the trigrams every matching value has: those inside each
// literal run between wildcards, with the 0 before a run at the pattern's
// start and after a run at its end. Patterns without such a trigram use
// the ranges; a pattern with neither reads the whole index, and the empty
// pattern only the values without keys. LIKE always rechecks the row.
#include <algorithm>
#include <cstddef>
#include <cstdint>

#if defined(__GNUC__) && !defined(PGDLLEXPORT)
#define PGDLLEXPORT __attribute__((visibility("default")))
#endif

extern "C" {
#include "postgres.h"

#include "access/gin.h"
#include "fmgr.h"

PG_FUNCTION_INFO_V1(lctext_trgm_extract_value);
PG_FUNCTION_INFO_V1(lctext_trgm_extract_query);
PG_FUNCTION_INFO_V1(lctext_trgm_consistent);
PG_FUNCTION_INFO_V1(lctext_trgm_triconsistent);
PG_FUNCTION_INFO_V1(lctext_trgm_compare_partial);
}

namespace {

constexpr std::uint32_t fold(unsigned char byte) {
    return byte >= 'a' && byte <= 'z' ? static_cast<std::uint32_t>(byte - ('a' - 'A')) : byte;
}

// Bytes that are the middle of an indexed trigram: letters, digits and
// bytes 0x80-0xFF. Trigrams around ASCII punctuation, spaces and controls
// (a/b in a path) are left out: each would be one more rare key per
// separator, a larger index for little gain in selection, since the
// trigrams on either side (ab/ and /bc) stay.
constexpr bool indexedMiddle(std::uint32_t byte) {
    return (byte >= '0' && byte <= '9') || (byte >= 'A' && byte <= 'Z') || byte >= 0x80U;
}

constexpr std::uint32_t trigramKey(std::uint32_t previous, std::uint32_t middle, std::uint32_t next) {
    return middle << 16U | next << 8U | previous;
}
constexpr std::uint32_t middleOf(std::uint32_t key) {
    return key >> 16U;
}
constexpr std::uint32_t nextOf(std::uint32_t key) {
    return (key >> 8U) & 0xFFU;
}
constexpr std::uint32_t previousOf(std::uint32_t key) {
    return key & 0xFFU;
}

// A datum's varlena, detoasted (a short header stays as it is).
struct Bytes {
    const unsigned char* data;
    std::size_t size;
};

Bytes bytesOf(Datum datum) {
    auto* value = static_cast<text*>(static_cast<void*>(
        pg_detoast_datum_packed(static_cast<struct varlena*>(static_cast<void*>(DatumGetPointer(datum))))));
    return {static_cast<const unsigned char*>(static_cast<const void*>(VARDATA_ANY(value))),
            static_cast<std::size_t>(VARSIZE_ANY_EXHDR(value))};
}

// Room for `count` objects of T, beyond palloc's 1 GB where need be (the
// trigrams of a value or pattern near text's limit of 1 GB).
template <typename T>
T* allocate(std::size_t count) {
    return static_cast<T*>(MemoryContextAllocHuge(CurrentMemoryContext, sizeof(T) * (count > 0 ? count : 1)));
}

// At most this many keys of a pattern are asked for: any of them is a
// condition every match meets, so fewer is still right.
constexpr std::size_t kMaximumQueryKeys = 256;

// Above this many trigrams, repeats are dropped through a bitmap of all 2^24
// keys (2 MB) rather than by sorting.
constexpr std::size_t kSortedKeys = 65536;

// keys[0, count) sorted and without repeats, as a Datum array; at most
// `maximum` of them.
Datum* distinctKeys(std::uint32_t* keys, std::size_t count, int32* distinct, std::size_t maximum) {
    std::size_t kept = 0;
    if (count <= kSortedKeys) {
        std::sort(keys, keys + count);
        kept = static_cast<std::size_t>(std::unique(keys, keys + count) - keys);
    } else {
        constexpr std::size_t kWords = (std::size_t{1} << 24U) / 64;
        auto* seen = static_cast<std::uint64_t*>(MemoryContextAllocZero(CurrentMemoryContext, kWords * 8));
        for (std::size_t i = 0; i < count; ++i) {
            seen[keys[i] >> 6U] |= std::uint64_t{1} << (keys[i] & 63U);
        }
        for (std::size_t word = 0; word < kWords; ++word) {
            for (std::uint64_t bits = seen[word]; bits != 0; bits &= bits - 1) {
                keys[kept++] = static_cast<std::uint32_t>(word * 64 + static_cast<std::size_t>(__builtin_ctzll(bits)));
            }
        }
        pfree(seen);
    }
    kept = kept < maximum ? kept : maximum;
    auto* entries = allocate<Datum>(kept);
    for (std::size_t i = 0; i < kept; ++i) {
        entries[i] = Int32GetDatum(static_cast<int32>(keys[i]));
    }
    *distinct = static_cast<int32>(kept);
    return entries;
}

// A partial match: the keys with this middle byte and, where known (not
// kUnknown), this next and previous byte.
constexpr std::uint32_t kUnknown = 0x100;
struct Partial {
    std::uint32_t middle;
    std::uint32_t next;
    std::uint32_t previous;
};

// What a pattern asks of the index: trigrams every match has, or, when it
// has none, ranges: those with two known bytes when there are any, else
// those with one.
struct Requirements {
    std::uint32_t* exact = nullptr;
    std::size_t exactCount = 0;
    Partial* pairs = nullptr;
    std::size_t pairCount = 0;
    Partial* singles = nullptr;
    std::size_t singleCount = 0;
    bool validEscapes = true;
    bool anyPiece = false;  // a literal byte or a _
};

// Adds what one literal run (its folded bytes; padded with the 0 byte where
// the run is anchored at the pattern's start or end) requires: the indexed
// trigrams inside it, or else a range around one of its bytes.
void addRun(Requirements& need, const std::uint32_t* run, std::size_t length) {
    // Trigrams that do not overlap and the last one: every byte is in one
    // of them, and each key less is a posting list less to read.
    bool whole = false;
    std::size_t taken = 0;  // the first position a new trigram may start at
    std::size_t last = 0;
    for (std::size_t i = 0; i + 2 < length; ++i) {
        if (indexedMiddle(run[i + 1])) {
            last = i;
            if (!whole || i >= taken) {
                need.exact[need.exactCount++] = trigramKey(run[i], run[i + 1], run[i + 2]);
                taken = i + 3;
                whole = true;
            }
        }
    }
    if (whole && last + 3 > taken) {
        need.exact[need.exactCount++] = trigramKey(run[last], run[last + 1], run[last + 2]);
    }
    if (whole || length == 0) {
        return;
    }
    // Two known bytes in a row: the trigram of either one (by its middle
    // byte), the padding 0 being never a middle.
    for (std::size_t i = 0; i + 1 < length; ++i) {
        if (indexedMiddle(run[i])) {
            need.pairs[need.pairCount++] = Partial{run[i], run[i + 1], kUnknown};
            return;
        }
        if (indexedMiddle(run[i + 1])) {
            need.pairs[need.pairCount++] = Partial{run[i + 1], kUnknown, run[i]};
            return;
        }
    }
    for (std::size_t i = 0; i < length; ++i) {
        if (indexedMiddle(run[i])) {
            need.singles[need.singleCount++] = Partial{run[i], kUnknown, kUnknown};
            return;
        }
    }
}

// The pattern's requirements; room for `size` + 2 trigrams and a range
// for each run is given.
// Only \ escapes: ESCAPE 'x' reaches the operator rewritten to \ by the
// server. A lone \ at the end (LIKE's error) makes no requirement.
void requirementsOf(Bytes pattern, std::uint32_t* run, Requirements& need) {
    std::size_t length = 0;
    run[length++] = 0;  // the padding before the value: the run at the start is anchored
    bool afterWildcard = false;
    for (std::size_t i = 0; i < pattern.size; ++i) {
        unsigned char byte = pattern.data[i];
        if (byte == '%' || byte == '_') {
            // (A 0 alone is the start's padding with no literal after it.)
            if (length > 1 || (length == 1 && run[0] != 0)) {
                addRun(need, run, length);
            }
            length = 0;
            afterWildcard = true;
            need.anyPiece = need.anyPiece || byte == '_';
            continue;
        }
        if (byte == '\\') {
            if (++i == pattern.size) {
                need.validEscapes = false;
                return;
            }
            byte = pattern.data[i];
        }
        afterWildcard = false;
        need.anyPiece = true;
        run[length++] = fold(byte);
    }
    // The run at the end is anchored there, unless the pattern ends in a wildcard.
    if (!afterWildcard && need.anyPiece) {
        run[length++] = 0;
        addRun(need, run, length);
    }
}

struct PartialLess {
    bool operator()(const Partial& a, const Partial& b) const {
        if (a.middle != b.middle) {
            return a.middle < b.middle;
        }
        if (a.next != b.next) {
            return a.next < b.next;
        }
        return a.previous < b.previous;
    }
};

// The keys of the ranges, their partial-match flags and descriptions.
Datum* partialEntries(Partial* partials, std::size_t count, int32* nentries, bool** partialMatch, Pointer** extra) {
    std::sort(partials, partials + count, PartialLess());
    const auto same = [](const Partial& a, const Partial& b) {
        return a.middle == b.middle && a.next == b.next && a.previous == b.previous;
    };
    auto kept = static_cast<std::size_t>(std::unique(partials, partials + count, same) - partials);
    kept = kept < kMaximumQueryKeys ? kept : kMaximumQueryKeys;
    auto* entries = static_cast<Datum*>(palloc(sizeof(Datum) * kept));
    *partialMatch = static_cast<bool*>(palloc(sizeof(bool) * kept));
    *extra = static_cast<Pointer*>(palloc(sizeof(Pointer) * kept));
    for (std::size_t i = 0; i < kept; ++i) {
        auto* description = static_cast<Partial*>(palloc(sizeof(Partial)));
        *description = partials[i];
        const std::uint32_t next = partials[i].next == kUnknown ? 0 : partials[i].next;
        entries[i] = Int32GetDatum(static_cast<int32>(trigramKey(0, partials[i].middle, next)));
        (*partialMatch)[i] = true;
        (*extra)[i] = static_cast<Pointer>(static_cast<void*>(description));
    }
    *nentries = static_cast<int32>(kept);
    return entries;
}

}  // namespace

extern "C" {

// extractValue(value, int32 *nkeys, bool **nullFlags): the value's distinct
// trigram keys; none for the empty value.
PGDLLEXPORT Datum lctext_trgm_extract_value(PG_FUNCTION_ARGS) {
    const Bytes value = bytesOf(PG_GETARG_DATUM(0));
    auto* nkeys = static_cast<int32*>(static_cast<void*>(PG_GETARG_POINTER(1)));
    if (value.size == 0) {
        *nkeys = 0;
        PG_RETURN_POINTER(nullptr);
    }
    auto* keys = allocate<std::uint32_t>(value.size);
    std::size_t count = 0;
    std::uint32_t previous = 0;
    std::uint32_t middle = fold(value.data[0]);
    for (std::size_t i = 1; i <= value.size; ++i) {
        const std::uint32_t next = i < value.size ? fold(value.data[i]) : 0;
        if (indexedMiddle(middle)) {
            keys[count++] = trigramKey(previous, middle, next);
        }
        previous = middle;
        middle = next;
    }
    Datum* entries = distinctKeys(keys, count, nkeys, count);
    pfree(keys);
    PG_RETURN_POINTER(entries);
}

// extractQuery(pattern, int32 *nkeys, int2 strategy, bool **pmatch,
// Pointer **extra_data, bool **nullFlags, int32 *searchMode). Strategies 1
// (LIKE) and 2 (ILIKE) are the same on lctext.
PGDLLEXPORT Datum lctext_trgm_extract_query(PG_FUNCTION_ARGS) {
    const Bytes pattern = bytesOf(PG_GETARG_DATUM(0));
    auto* nkeys = static_cast<int32*>(static_cast<void*>(PG_GETARG_POINTER(1)));
    auto** partialMatch = static_cast<bool**>(static_cast<void*>(PG_GETARG_POINTER(3)));
    auto** extra = static_cast<Pointer**>(static_cast<void*>(PG_GETARG_POINTER(4)));
    auto* searchMode = static_cast<int32*>(static_cast<void*>(PG_GETARG_POINTER(6)));
    *nkeys = 0;
    *searchMode = GIN_SEARCH_MODE_DEFAULT;
    if (pattern.size == 0) {
        // Only the empty value matches: the items without keys.
        *searchMode = GIN_SEARCH_MODE_INCLUDE_EMPTY;
        PG_RETURN_POINTER(nullptr);
    }
    // A run has at most its bytes and two paddings; there is a run more than
    // there are wildcards.
    const std::size_t room = pattern.size + 2;
    std::size_t runs = 1;
    for (std::size_t i = 0; i < pattern.size; ++i) {
        runs += pattern.data[i] == '%' || pattern.data[i] == '_' ? 1 : 0;
    }
    auto* run = allocate<std::uint32_t>(room);
    Requirements need;
    need.exact = allocate<std::uint32_t>(room);
    need.pairs = allocate<Partial>(runs);
    need.singles = allocate<Partial>(runs);
    requirementsOf(pattern, run, need);
    Datum* entries = nullptr;
    if (need.validEscapes && need.exactCount > 0) {
        entries = distinctKeys(need.exact, need.exactCount, nkeys, kMaximumQueryKeys);
    } else if (need.validEscapes && need.pairCount > 0) {
        entries = partialEntries(need.pairs, need.pairCount, nkeys, partialMatch, extra);
    } else if (need.validEscapes && need.singleCount > 0) {
        entries = partialEntries(need.singles, need.singleCount, nkeys, partialMatch, extra);
    } else {
        // Wildcards or punctuation only: every value, the recheck decides.
        // (So too for a pattern ending in a lone \: the recheck reports
        // LIKE's error on the first row.)
        *searchMode = GIN_SEARCH_MODE_ALL;
    }
    pfree(run);
    pfree(need.exact);
    pfree(need.pairs);
    pfree(need.singles);
    PG_RETURN_POINTER(entries);
}

// comparePartial(int4 partial key, int4 key, int2 strategy, Pointer
// extra): 0 for a key of the range, < 0 for a key before its end that is
// not in it, > 0 past its end. The scan starts at the range's first key.
PGDLLEXPORT Datum lctext_trgm_compare_partial(PG_FUNCTION_ARGS) {
    const auto key = static_cast<std::uint32_t>(PG_GETARG_INT32(1));
    const auto* partial = static_cast<const Partial*>(static_cast<const void*>(PG_GETARG_POINTER(3)));
    if (middleOf(key) != partial->middle || (partial->next != kUnknown && nextOf(key) != partial->next)) {
        PG_RETURN_INT32(1);
    }
    if (partial->previous != kUnknown && previousOf(key) != partial->previous) {
        PG_RETURN_INT32(-1);
    }
    PG_RETURN_INT32(0);
}

// consistent(bool check[], int2 strategy, pattern, int4 nkeys, Pointer
// extra_data[], bool *recheck, Datum queryKeys[], bool nullFlags[]): a
// match has every key; the row is always rechecked.
PGDLLEXPORT Datum lctext_trgm_consistent(PG_FUNCTION_ARGS) {
    const auto* check = static_cast<const bool*>(static_cast<const void*>(PG_GETARG_POINTER(0)));
    const int32 nkeys = PG_GETARG_INT32(3);
    auto* recheck = static_cast<bool*>(static_cast<void*>(PG_GETARG_POINTER(5)));
    *recheck = true;
    for (int32 i = 0; i < nkeys; ++i) {
        if (!check[i]) {
            PG_RETURN_BOOL(false);
        }
    }
    PG_RETURN_BOOL(true);
}

// triConsistent(GinTernaryValue check[], int2 strategy, pattern, int4
// nkeys, Pointer extra_data[], Datum queryKeys[], bool nullFlags[]): false
// when a key is missing, else maybe (the row is rechecked).
PGDLLEXPORT Datum lctext_trgm_triconsistent(PG_FUNCTION_ARGS) {
    const auto* check = static_cast<const GinTernaryValue*>(static_cast<const void*>(PG_GETARG_POINTER(0)));
    const int32 nkeys = PG_GETARG_INT32(3);
    for (int32 i = 0; i < nkeys; ++i) {
        if (check[i] == GIN_FALSE) {
            PG_RETURN_GIN_TERNARY_VALUE(GIN_FALSE);
        }
    }
    PG_RETURN_GIN_TERNARY_VALUE(GIN_MAYBE);
}

}  // extern "C"
