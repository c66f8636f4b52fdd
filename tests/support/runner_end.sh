# shellcheck shell=bash
# How tests/xvfb_run.sh and tests/wayland_run.sh end, whatever ends them:
# nothing they started outlives them. Sourced; a runner puts what it starts
# into runner_pids (processes) and runner_groups (process groups, of programs
# started with setsid) and calls run_command last.
runner_pids=()
runner_groups=()
watchdog=""

# TERM to everything the runner started, KILL to what lingers after 2 s.
end_started() {
  local targets=("${runner_pids[@]}") group target alive
  for group in "${runner_groups[@]}"; do targets+=("-$group"); done
  [ -n "$watchdog" ] && kill "$watchdog" 2>/dev/null
  [ ${#targets[@]} -gt 0 ] || return 0
  kill -TERM -- "${targets[@]}" 2>/dev/null
  for _ in $(seq 1 40); do
    alive=0
    for target in "${targets[@]}"; do kill -0 -- "$target" 2>/dev/null && alive=1 && break; done
    [ $alive = 0 ] && break
    sleep 0.05
  done
  kill -KILL -- "${targets[@]}" 2>/dev/null
  wait 2>/dev/null
}

# Should the runner be killed outright (SIGKILL runs no trap), a watcher in a
# session of its own kills what it started once the runner is gone (a
# zombie counts as gone: its parent may reap it late).
start_watchdog() {
  local targets=("${runner_pids[@]}") group
  for group in "${runner_groups[@]}"; do targets+=("-$group"); done
  # shellcheck disable=SC2016
  setsid bash -c 'runner=$1; shift
    while state=$(cut -d" " -f3 "/proc/$runner/stat" 2>/dev/null) && [ "$state" != Z ]; do sleep 0.5; done
    kill -KILL -- "$@" 2>/dev/null' _ $$ "${targets[@]}" </dev/null >/dev/null 2>&1 &
  watchdog=$!
}

# Runs the command as a process group of its own (with whatever it starts)
# and returns its status. TERM, INT or HUP to the runner (`timeout`, Ctrl+C,
# a closed terminal) end the runner at once, and its EXIT trap, which calls
# end_started, takes the command's group with it.
run_command() {
  local command signal=""
  setsid "$@" &
  command=$!
  runner_groups+=("$command")
  start_watchdog
  for signal_name in TERM INT HUP; do
    # shellcheck disable=SC2064
    trap "signal=$signal_name" "$signal_name"
  done
  wait "$command"
  local status=$?
  if [ -n "$signal" ]; then
    echo "$(basename "$0"): ended by SIG$signal; ending the command and what was started for it" >&2
    exit $((128 + $(kill -l "$signal")))
  fi
  return $status
}
