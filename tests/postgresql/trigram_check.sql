-- SPDX-License-Identifier: MIT
-- Included by the trigram tests (\i): the function trgm_check.
-- For each pattern: whether the plan (sequential scans off) reads the
-- index, and whether its rows equal a sequential scan's (index scans off).
-- `clause` holds %L for the pattern; the patterns are the column p of the
-- table `patterns`.
CREATE FUNCTION trgm_check(tab text, clause text, patterns text DEFAULT 'trgm_patterns')
RETURNS TABLE (pattern text, indexed boolean, same_rows boolean, matching bigint)
LANGUAGE plpgsql AS $$
DECLARE
    query text;
    plan_line text;
    by_index bigint[];
    by_seqscan bigint[];
BEGIN
    FOR pattern IN EXECUTE format('SELECT p FROM %I', patterns) LOOP
        query := format('SELECT id FROM %I WHERE ', tab) || format(clause, pattern);
        SET LOCAL enable_seqscan = off;
        indexed := false;
        FOR plan_line IN EXECUTE 'EXPLAIN (COSTS OFF) ' || query LOOP
            indexed := indexed OR plan_line ~ ('Bitmap Index Scan on ' || tab || '_v');
        END LOOP;
        BEGIN
            EXECUTE 'SELECT array_agg(id ORDER BY id) FROM (' || query || ') q(id)' INTO by_index;
        EXCEPTION WHEN invalid_escape_sequence THEN
            by_index := '{-1}';
        END;
        SET LOCAL enable_seqscan = on;
        SET LOCAL enable_bitmapscan = off;
        BEGIN
            EXECUTE 'SELECT array_agg(id ORDER BY id) FROM (' || query || ') q(id)' INTO by_seqscan;
        EXCEPTION WHEN invalid_escape_sequence THEN
            by_seqscan := '{-1}';
        END;
        RESET enable_seqscan;
        RESET enable_bitmapscan;
        same_rows := by_index IS NOT DISTINCT FROM by_seqscan;
        matching := coalesce(cardinality(by_index), 0);
        RETURN NEXT;
    END LOOP;
END $$;
