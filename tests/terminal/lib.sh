# Shared helpers of the terminal tests: a private tmux server with one
# 80 x 25 window (status line off), keys sent as a user types them, and the
# screen read back as the user sees it.  Sourced by the test scripts, which
# get the build directory as their first argument.

BUILD=$(cd "$1" && pwd)
KWELL="$BUILD/bin/kwell"
WORK=$(mktemp -d /tmp/kwterm-XXXXXX)

# Each window gets a server of its own on a fresh socket in $WORK, so that a
# new window never meets a server that is still going away.  $T is the
# tmux command of the current one.
SERVERS=0
SOCK="$WORK/tmux-0"
T="tmux -S $SOCK -f /dev/null"

# End the current server (and the programs in its window), wait until it
# has gone and remove its socket.
stop_server() {
    pid=$($T display-message -p '#{pid}' 2>/dev/null)
    $T kill-server 2>/dev/null
    i=0
    while [ -n "$pid" ] && kill -0 "$pid" 2>/dev/null && [ $i -lt 100 ]; do
        sleep 0.1
        i=$((i + 1))
    done
    rm -f "$SOCK" "$WORK/rc"
}

cleanup() {
    stop_server
    rm -rf "$WORK"
}
trap cleanup EXIT INT TERM

fail() {
    echo "FAIL: $*"
    echo "--- screen ---"
    screen_text
    exit 1
}

# Start a command in a fresh 80 x 25 window, on a new server (a window
# still open is closed first).  The command's exit status is written to
# $WORK/rc when it ends.
start() {
    stop_server
    SERVERS=$((SERVERS + 1))
    SOCK="$WORK/tmux-$SERVERS"
    T="tmux -S $SOCK -f /dev/null"
    $T new-session -d -s t -x 80 -y 25 "cd '$WORK' && $*; echo \$? > '$WORK/rc'; sleep 30"
    $T set-option -g status off >/dev/null
    $T set-option -g escape-time 10 >/dev/null
}

screen_text() { $T capture-pane -p -t t 2>/dev/null; }
row() { screen_text | sed -n "$(($1 + 1))p"; }
keys() { $T send-keys -t t "$@"; }
# "--": a text that begins with "-" is typed, not taken for an option.
text() { $T send-keys -t t -l -- "$1"; }

# Wait (up to 10 s) until the screen shows a text.
wait_for() {
    i=0
    while [ $i -lt 100 ]; do
        screen_text | grep -qF -- "$1" && return 0
        sleep 0.1
        i=$((i + 1))
    done
    fail "the screen never showed: $1"
}

# Wait (up to 10 s) until the started command has ended; prints its status.
wait_exit() {
    i=0
    while [ $i -lt 100 ]; do
        [ -s "$WORK/rc" ] && { cat "$WORK/rc"; return 0; }
        sleep 0.1
        i=$((i + 1))
    done
    fail "the program did not end"
}

install_demo() {
    "$KWELL" --init "$WORK/inst" >/dev/null || fail "kwell --init"
}
