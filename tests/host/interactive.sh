#!/usr/bin/env bash
# An interactive session of kivinput-host at a terminal (tmux): the prompt,
# completion of command, control and property names with Tab, the history
# with the Up key, a bad line reported without ending the session, Ctrl+D.
#   interactive.sh HOST
set -euo pipefail
host="$1"
sock="kivinput-host-test-$$"
tmux_() { tmux -L "$sock" "$@"; }
trap 'tmux_ kill-server 2>/dev/null || true' EXIT

tmux_ new-session -d -s t -x 100 -y 30 "$host; echo EXITED \$?; sleep 30"

# Waits until the screen matches an extended regular expression.
wait_for() {
  for _ in $(seq 100); do
    if tmux_ capture-pane -p -t t | grep -Eq -- "$1"; then return 0; fi
    sleep 0.05
  done
  echo "the screen never showed: $1" >&2
  tmux_ capture-pane -p -t t >&2
  exit 1
}

wait_for '^> ?$'
tmux_ send-keys -t t 'add kivinput txtFecha' Enter
wait_for '^> ?$'
tmux_ send-keys -t t 'se' Tab
tmux_ send-keys -t t 't txtF' Tab 'TypeI' Tab
wait_for '^> set txtFecha\.TypeInput ?$'
tmux_ send-keys -t t '= ccDate' Enter
wait_for '^notify txtFecha TypeInput$'
tmux_ send-keys -t t 'frobnicate' Enter
wait_for '^stdin, line 3: unknown command "frobnicate"$'
tmux_ send-keys -t t Up Up
wait_for '^> set txtFecha\.TypeInput = ccDate$'
tmux_ send-keys -t t C-u 'get txtFecha.TypeInput' Enter
wait_for '^get txtFecha\.TypeInput = Long 3$'
tmux_ send-keys -t t C-d
wait_for '^EXITED 0$'
echo "interactive session as expected"
