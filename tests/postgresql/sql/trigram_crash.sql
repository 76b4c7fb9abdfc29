-- SPDX-License-Identifier: MIT
-- After a backend was killed (kill -9) in the middle of an insert into two
-- tables with trigram indexes, fastupdate on and off, and the server
-- recovered: only the committed rows are there, and every pattern's rows
-- through each index equal a sequential scan's (trgm_check, from the test
-- "trigram").
SELECT (SELECT count(*) FROM trgm_crash_fast) AS fast_rows, (SELECT count(*) FROM trgm_crash_slow) AS slow_rows,
       (SELECT count(*) FROM trgm_lines) AS committed;
SELECT tab, count(*) AS patterns, count(*) FILTER (WHERE indexed) AS indexed,
       count(*) FILTER (WHERE same_rows) AS same_rows, sum(matching) AS matching
  FROM (VALUES ('trgm_crash_fast'), ('trgm_crash_slow')) t(tab), trgm_check(t.tab, 'v LIKE %L') r
 GROUP BY 1 ORDER BY 1;
-- The indexes take new rows after the recovery.
INSERT INTO trgm_crash_fast VALUES (-1, 'after/the/Crash');
INSERT INTO trgm_crash_slow VALUES (-1, 'after/the/Crash');
SET enable_seqscan = off;
SELECT id FROM trgm_crash_fast WHERE v LIKE '%THE/crash';
SELECT id FROM trgm_crash_slow WHERE v ILIKE '%THE/crash';
RESET enable_seqscan;
