-- SPDX-License-Identifier: MIT
-- lcutil 1.2: text's string and regular expression functions on lctext,
-- ignoring the case of a-z only, as the rest of lctext does.

\echo Use "ALTER EXTENSION lcutil UPDATE TO '1.2'" to load this file. \quit

-- strpos, replace, split_part and translate: text's answers with a-z folded
-- in the value and the other arguments (an empty needle is found at 1 and
-- replaces nothing, split_part past the last field gives ''); positions and
-- translate count characters.
CREATE FUNCTION strpos(lctext, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_strpos' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION replace(lctext, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_replace' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION split_part(lctext, text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_split_part' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION translate(lctext, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_translate' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

-- The regular expression functions: the server's own, with the pattern
-- rewritten so that a-z and A-Z match each other, the classes (\w,
-- [[:alpha:]]) as text has them in the database, and the flag 'i' dropped
-- (the server's 'i' follows the locale; lctext folds a-z only, always).
-- lctext_regex_pattern and lctext_regex_flags show the rewrite.
CREATE FUNCTION lctext_regex_pattern(pattern text, flags text) RETURNS text
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_regex_flags(pattern text, flags text) RETURNS text
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_regexeq(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'lctext_regexeq' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_regexne(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'lctext_regexne' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE OPERATOR ~ (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_regexeq,
    NEGATOR = !~, RESTRICT = regexeqsel, JOIN = regexeqjoinsel);
CREATE OPERATOR !~ (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_regexne,
    NEGATOR = ~, RESTRICT = regexnesel, JOIN = regexnejoinsel);
-- ~* is ~: a-z fold whatever the operator.
CREATE OPERATOR ~* (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_regexeq,
    NEGATOR = !~*, RESTRICT = icregexeqsel, JOIN = icregexeqjoinsel);
CREATE OPERATOR !~* (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_regexne,
    NEGATOR = ~*, RESTRICT = icregexnesel, JOIN = icregexnejoinsel);

CREATE FUNCTION regexp_match(lctext, text) RETURNS text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_match_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_match(lctext, text, text) RETURNS text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_match' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_matches(lctext, text) RETURNS SETOF text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_matches_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_matches(lctext, text, text) RETURNS SETOF text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_matches' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_replace(lctext, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_replace_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_replace(lctext, text, text, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_replace' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_replace(lctext, text, text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_replace_start' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_replace(lctext, text, text, integer, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_replace_start_n' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_replace(lctext, text, text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_replace_start_n_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_split_to_array(lctext, text) RETURNS text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_split_to_array_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_split_to_array(lctext, text, text) RETURNS text[]
    AS 'MODULE_PATHNAME', 'lctext_regexp_split_to_array' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_split_to_table(lctext, text) RETURNS SETOF text
    AS 'MODULE_PATHNAME', 'lctext_regexp_split_to_table_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_split_to_table(lctext, text, text) RETURNS SETOF text
    AS 'MODULE_PATHNAME', 'lctext_regexp_split_to_table' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_count(lctext, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_count_no_start' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_count(lctext, text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_count_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_count(lctext, text, integer, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_count' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr_no_start' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr_no_n' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr_no_endoption' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text, integer, integer, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text, integer, integer, integer, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr_no_subexpr' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_instr(lctext, text, integer, integer, integer, text, integer) RETURNS integer
    AS 'MODULE_PATHNAME', 'lctext_regexp_instr' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_like(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'lctext_regexp_like_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_like(lctext, text, text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'lctext_regexp_like' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_substr(lctext, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_substr_no_start' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_substr(lctext, text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_substr_no_n' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_substr(lctext, text, integer, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_substr_no_flags' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_substr(lctext, text, integer, integer, text) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_substr_no_subexpr' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION regexp_substr(lctext, text, integer, integer, text, integer) RETURNS text
    AS 'MODULE_PATHNAME', 'lctext_regexp_substr' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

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
