# shellcheck shell=bash
# The check list of the package, SDK and Wine runs (sourced): each check a
# line "ok   WHAT" or "FAIL WHAT" in $results, which the caller sets before
# the first record.

record() {  # record DESCRIPTION COMMAND...
  local what=$1
  shift
  if "$@"; then echo "ok   $what" >>"$results"; else echo "FAIL $what" >>"$results"; fi
}
same() { [ "$1" = "$2" ]; }

# Prints the list and a count with WHAT after it; true only when every check
# passed and there was one.
report_results() {  # report_results WHAT
  local passed failed
  cat "$results"
  passed=$(grep -c '^ok' "$results")
  failed=$(grep -c '^FAIL' "$results")
  echo "$passed passed, $failed failed ($1)"
  [ "$failed" -eq 0 ] && [ "$passed" -gt 0 ]
}
