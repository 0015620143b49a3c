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

# Wait (up to 10 s, or the seconds given second) until the screen shows a text.
wait_for() {
    i=0
    while [ $i -lt $((${2:-10} * 10)) ]; do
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

# From the sample report's first field to B-2-13, the neighborhood comment:
# section B, its second page (N at its question), three fields down.
to_neighborhood_comment() {
    wait_for "**** BORROWER/SUBJECT ****"
    keys F10
    text "B"
    wait_for "**** NEIGHBORHOOD ****"
    keys NPage
    wait_for "Are these OK"
    text "N"
    keys Enter Enter Enter
    wait_for "B-2-13"
}

# Leave FORMENT with F3 and its question, then the report desk it comes
# back to with F3; prints kwell's exit status.
leave_forment() {
    keys F3
    wait_for "Are you sure <Y/N>? Y"
    keys Enter
    wait_for "**** REPORTS ****"
    keys F3
    wait_exit
}

# FORMENT on the sample report, in its first field, and Alt-P there: the
# main print menu.
print_menu_from_forment() {
    start "cd inst && LANG=C.UTF-8 '$KWELL' FORMENT SAMPLE.704"
    wait_for "SECOND MORTGAGE PROPERTY VALUE ANALYSIS REPORT (704)"
    keys Enter
    wait_for "A-1-2 "
    keys M-p
    wait_for "*** MAIN PRINT-MENU [QEB Form] ***"
}

install_demo() {
    "$KWELL" --init "$WORK/inst" >/dev/null || fail "kwell --init"
}

# The demo's print configuration without its PDF printers: the dot-matrix
# printer, the laser printer and the text file are printers 1 to 3, and
# each page goes to the printer that holds its paper.
drop_pdf_printers() {
    sed -i '/^N 4 3 [01] 1$/d; s/^N 1 3 1 1$/N 1 3 1 1\nN 0 0 0 0\nN 0 0 0 0/' \
        "$WORK/inst/drive_c/PAK/VESK.PCD"
}

# Wait (up to 10 s) until a condition, given as a shell command, holds.
wait_until() {
    i=0
    until eval "$1"; do
        [ $i -lt 100 ] || fail "never: $1"
        sleep 0.1
        i=$((i + 1))
    done
}

# A process has ended: gone, or a zombie that nobody has reaped yet.
gone() { ! kill -0 "$1" 2>/dev/null || grep -q '^[0-9]* ([^)]*) Z' "/proc/$1/stat" 2>/dev/null; }

# The window (default t) shows a program's alternate screen: 1, else 0.
alternate() { $T display -p -t "${1:-t}" '#{alternate_on}'; }

# A job-control shell in the window, as a user has it ("$ " prompt);
# SHELL_PID is its process.  Extra "NAME=value" words go to its environment.
start_shell() {
    start "exec env PS1='$ ' $* bash --norc --noprofile -i"
    wait_for '$'
    SHELL_PID=$($T display -p -t t '#{pane_pid}')
}

# The shell's foreground job (its process group), and a process's children.
foreground_job() { ps -o tpgid= -p "$SHELL_PID" | tr -d ' '; }
children_of() { tr -d ' ' < "/proc/$1/task/$1/children"; }

# The shell's terminal modes as the shell's own commands see them, into a file.
shell_modes() {
    text "stty -g > '$1'"
    keys Enter
    wait_until "[ -s '$1' ]"
}

# Once the form shows under the shell: KW, kwell (the foreground job), and
# FE, FORMENT (its child).
form_programs() {
    wait_for "**** BORROWER/SUBJECT ****"
    KW=$(foreground_job)
    FE=$(children_of "$KW")
    [ -n "$FE" ] || fail "no FORMENT under kwell $KW"
}

# In the shell: into the installation (noting the shell's own terminal
# modes in $WORK/modes.before the first time), then the form on a report;
# "status N" shows when kwell ends.  Sets KW and FE (form_programs).
shell_form() {
    text "cd '$WORK/inst'"
    keys Enter
    [ -s "$WORK/modes.before" ] || shell_modes "$WORK/modes.before"
    text "'$KWELL' FORMENT $1; echo \"status \$?\""
    keys Enter
    form_programs
}

# Leaving a report comes back to the report desk; F3 there ends the
# session, which must end with status 0.
end_at_desk() {
    wait_for "**** REPORTS ****"
    keys F3
    rc=$(wait_exit)
    [ "$rc" = 0 ] || fail "kwell ended with $rc"
}
