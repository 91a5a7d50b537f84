# Sourced by the real-log tests: sets real_logs to the logs in "$logs" (Cabrillo
# files named *.log or *.cbr), or exits 77 -- ctest's SKIP_RETURN_CODE: the
# test shows as skipped, never as passed -- when there are none.
real_logs=
if [ -d "$logs" ]; then
  for f in "$logs"/*.log "$logs"/*.cbr; do
    [ -f "$f" ] && real_logs="$real_logs $f"
  done
fi
if [ -z "$real_logs" ]; then
  echo "no real logs in '$logs': skipped (configure with -DSTATS_REAL_LOGS_DIR=<folder of the logs>)"
  exit 77
fi
