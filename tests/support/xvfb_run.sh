#!/bin/bash
# Runs a command in an X server of its own and answers the command's status.
#   xvfb_run.sh SCREEN COMMAND...      (SCREEN as "1280x1024x24")
# Xvfb picks a free display itself (-displayfd), so runs in parallel never
# race for a display number, and nothing waits on a clock: the display is
# taken once the server has written it, or the server's end is reported.
# -noreset: a server resets when its last client leaves (a poll of xwininfo, say),
# and a client connecting during that reset is refused; under load that was the
# program's own connection.
set -u
screen=$1
shift
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
Xvfb -displayfd 3 -screen 0 "$screen" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.err" &
server=$!
until [ -s "$dir/display" ] || ! kill -0 "$server" 2>/dev/null; do sleep 0.05; done
display=$(tr -d '\n' <"$dir/display")
if [ -z "$display" ]; then
    echo "xvfb_run: error: Xvfb failed to start" >&2
    cat "$dir/xvfb.err" >&2
    exit 1
fi
DISPLAY=":$display" "$@"
status=$?
# A failed command may have lost its display: what the server said goes with its failure.
if [ $status -ne 0 ]; then
    echo "xvfb_run: the command ended with $status on display :$display; the server said:" >&2
    cat "$dir/xvfb.err" >&2
fi
kill "$server" 2>/dev/null
wait "$server" 2>/dev/null
exit $status
