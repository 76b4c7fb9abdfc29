-- SPDX-License-Identifier: MIT

\echo Use "ALTER EXTENSION lcutil UPDATE TO '1.2'" to load this file. \quit

-- Trigram operator class
-- lctext_trgm_ops: a GIN index of each value's trigrams (three bytes in a
-- row, a-z folded; each letter, digit and byte 0x80-0xFF is the middle of
-- one) that LIKE and ILIKE use for any pattern, '%infix%' included; the
-- rows found are rechecked.
CREATE FUNCTION lctext_trgm_extract_value(lctext, internal, internal) RETURNS internal
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_trgm_extract_query(lctext, internal, int2, internal, internal, internal, internal)
    RETURNS internal AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_trgm_consistent(internal, int2, lctext, int4, internal, internal, internal, internal)
    RETURNS boolean AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_trgm_triconsistent(internal, int2, lctext, int4, internal, internal, internal)
    RETURNS "char" AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_trgm_compare_partial(int4, int4, int2, internal) RETURNS int4
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE OPERATOR CLASS lctext_trgm_ops FOR TYPE lctext USING gin AS
    OPERATOR 1 ~~ (lctext, lctext),
    OPERATOR 1 ~~ (lctext, text),
    OPERATOR 2 ~~* (lctext, lctext),
    OPERATOR 2 ~~* (lctext, text),
    FUNCTION 1 btint4cmp(int4, int4),
    FUNCTION 2 lctext_trgm_extract_value(lctext, internal, internal),
    FUNCTION 3 lctext_trgm_extract_query(lctext, internal, int2, internal, internal, internal, internal),
    FUNCTION 4 lctext_trgm_consistent(internal, int2, lctext, int4, internal, internal, internal, internal),
    FUNCTION 5 lctext_trgm_compare_partial(int4, int4, int2, internal),
    FUNCTION 6 lctext_trgm_triconsistent(internal, int2, lctext, int4, internal, internal, internal),
    STORAGE int4;
