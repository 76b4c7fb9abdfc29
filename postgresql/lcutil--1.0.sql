-- SPDX-License-Identifier: MIT
-- The type lctext: text whose order and equality ignore the case of the 26
-- ASCII letters a-z only (they fold to A-Z), on the bytes as stored, in every
-- encoding and locale. Its values are text's: the same input, output and
-- storage, and binary casts to and from text.

\echo Use "CREATE EXTENSION lcutil" to load this file. \quit

CREATE TYPE lctext;

-- Input and output are text's own functions.
CREATE FUNCTION lctextin(cstring) RETURNS lctext
    AS 'textin' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctextout(lctext) RETURNS cstring
    AS 'textout' LANGUAGE internal IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctextrecv(internal) RETURNS lctext
    AS 'textrecv' LANGUAGE internal STABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctextsend(lctext) RETURNS bytea
    AS 'textsend' LANGUAGE internal STABLE STRICT PARALLEL SAFE;

CREATE TYPE lctext (
    INPUT = lctextin,
    OUTPUT = lctextout,
    RECEIVE = lctextrecv,
    SEND = lctextsend,
    INTERNALLENGTH = VARIABLE,
    STORAGE = extended,
    ALIGNMENT = int4,
    CATEGORY = 'S',
    PREFERRED = false
);
COMMENT ON TYPE lctext IS 'text compared ignoring the case of a-z only, the same in every locale';

-- Casts as citext has them.
CREATE CAST (lctext AS text) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (lctext AS varchar) WITHOUT FUNCTION AS IMPLICIT;
CREATE CAST (text AS lctext) WITHOUT FUNCTION AS ASSIGNMENT;
CREATE CAST (varchar AS lctext) WITHOUT FUNCTION AS ASSIGNMENT;

-- Comparison. None of these fails on any value, so all are leakproof.
CREATE FUNCTION lctext_eq(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_ne(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_lt(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_le(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_gt(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_ge(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_cmp(lctext, lctext) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_sortsupport(internal) RETURNS void
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_equalimage(oid) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_hash(lctext) RETURNS integer
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_hash_extended(lctext, bigint) RETURNS bigint
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_smaller(lctext, lctext) RETURNS lctext
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lctext_larger(lctext, lctext) RETURNS lctext
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;

CREATE OPERATOR = (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_eq,
    COMMUTATOR = =, NEGATOR = <>, RESTRICT = eqsel, JOIN = eqjoinsel, HASHES, MERGES);
CREATE OPERATOR <> (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_ne,
    COMMUTATOR = <>, NEGATOR = =, RESTRICT = neqsel, JOIN = neqjoinsel);
CREATE OPERATOR < (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_lt,
    COMMUTATOR = >, NEGATOR = >=, RESTRICT = scalarltsel, JOIN = scalarltjoinsel);
CREATE OPERATOR <= (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_le,
    COMMUTATOR = >=, NEGATOR = >, RESTRICT = scalarlesel, JOIN = scalarlejoinsel);
CREATE OPERATOR > (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_gt,
    COMMUTATOR = <, NEGATOR = <=, RESTRICT = scalargtsel, JOIN = scalargtjoinsel);
CREATE OPERATOR >= (
    LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_ge,
    COMMUTATOR = <=, NEGATOR = <, RESTRICT = scalargesel, JOIN = scalargejoinsel);

CREATE OPERATOR CLASS lctext_ops DEFAULT FOR TYPE lctext USING btree AS
    OPERATOR 1 <,
    OPERATOR 2 <=,
    OPERATOR 3 =,
    OPERATOR 4 >=,
    OPERATOR 5 >,
    FUNCTION 1 lctext_cmp(lctext, lctext),
    FUNCTION 2 lctext_sortsupport(internal),
    FUNCTION 4 lctext_equalimage(oid);

CREATE OPERATOR CLASS lctext_ops DEFAULT FOR TYPE lctext USING hash AS
    OPERATOR 1 =,
    FUNCTION 1 lctext_hash(lctext),
    FUNCTION 2 lctext_hash_extended(lctext, bigint);

CREATE AGGREGATE min(lctext) (
    SFUNC = lctext_smaller, STYPE = lctext, SORTOP = <,
    COMBINEFUNC = lctext_smaller, PARALLEL = SAFE);
CREATE AGGREGATE max(lctext) (
    SFUNC = lctext_larger, STYPE = lctext, SORTOP = >,
    COMBINEFUNC = lctext_larger, PARALLEL = SAFE);

-- LIKE, NOT LIKE, ILIKE and NOT ILIKE match with a-z folded to A-Z in the
-- value and the pattern and every other byte as it is, whatever the
-- collation: ILIKE is LIKE. Not leakproof: a bad pattern is an error.
CREATE FUNCTION lctext_like(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_like(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_notlike(lctext, lctext) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION lctext_notlike(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;

CREATE OPERATOR ~~ (LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_like,
    NEGATOR = !~~, RESTRICT = likesel, JOIN = likejoinsel);
CREATE OPERATOR !~~ (LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_notlike,
    NEGATOR = ~~, RESTRICT = nlikesel, JOIN = nlikejoinsel);
CREATE OPERATOR ~~* (LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_like,
    NEGATOR = !~~*, RESTRICT = iclikesel, JOIN = iclikejoinsel);
CREATE OPERATOR !~~* (LEFTARG = lctext, RIGHTARG = lctext, FUNCTION = lctext_notlike,
    NEGATOR = ~~*, RESTRICT = icnlikesel, JOIN = icnlikejoinsel);
CREATE OPERATOR ~~ (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_like,
    NEGATOR = !~~, RESTRICT = likesel, JOIN = likejoinsel);
CREATE OPERATOR !~~ (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_notlike,
    NEGATOR = ~~, RESTRICT = nlikesel, JOIN = nlikejoinsel);
CREATE OPERATOR ~~* (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_like,
    NEGATOR = !~~*, RESTRICT = iclikesel, JOIN = iclikejoinsel);
CREATE OPERATOR !~~* (LEFTARG = lctext, RIGHTARG = text, FUNCTION = lctext_notlike,
    NEGATOR = ~~*, RESTRICT = icnlikesel, JOIN = icnlikejoinsel);

-- The exact results of _VokCompareISOLatin1 and _VokNCompareISOLatin1 on
-- the values' bytes. A negative count is an error; counts above 4294967295
-- act as 4294967295.
CREATE FUNCTION lcutil_compare(text, text) RETURNS integer
    AS 'MODULE_PATHNAME', 'lcutil_compare' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF;
CREATE FUNCTION lcutil_compare(text, text, bigint) RETURNS integer
    AS 'MODULE_PATHNAME', 'lcutil_compare_count' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
