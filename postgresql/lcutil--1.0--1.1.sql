-- SPDX-License-Identifier: MIT
-- lcutil 1.1: LIKE 'prefix%' and ILIKE 'prefix%' through lctext's btree
-- index, and starts_with(lctext, text) with the operator ^@. A new database
-- gets 1.0's script and then this one.

\echo Use "ALTER EXTENSION lcutil UPDATE TO '1.1'" to load this file. \quit

-- The planner's support for the LIKE functions: a pattern with a literal
-- start becomes a range of the index on that start, a-z folded, with the
-- whole pattern kept as a filter.
CREATE FUNCTION lctext_like_support(internal) RETURNS internal
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
ALTER FUNCTION lctext_like(lctext, lctext) SUPPORT lctext_like_support;
ALTER FUNCTION lctext_like(lctext, text) SUPPORT lctext_like_support;

-- starts_with(value, prefix) and value ^@ prefix: the value starts with the
-- prefix, a-z folded; through the index as a range.
CREATE FUNCTION lctext_starts_with_support(internal) RETURNS internal
    AS 'MODULE_PATHNAME' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE;
CREATE FUNCTION starts_with(lctext, text) RETURNS boolean
    AS 'MODULE_PATHNAME', 'lctext_starts_with' LANGUAGE C IMMUTABLE STRICT PARALLEL SAFE LEAKPROOF
    SUPPORT lctext_starts_with_support;
CREATE OPERATOR ^@ (LEFTARG = lctext, RIGHTARG = text, FUNCTION = starts_with,
    RESTRICT = prefixsel, JOIN = prefixjoinsel);
