# FORMPRT started by the loader hands the return command line it found back
# as the next command: the caller runs again.
. "$(dirname "$0")/lib.sh"

install_demo
AREATOOL="$BUILD/tests/areatool"
printf '\n[programs]\nAREATOOL = %s\n' "$AREATOOL" >> "$WORK/inst/kwell.ini"
LOG="$WORK/caller.log"

start "cd inst && '$KWELL' AREATOOL --next FORMPRT --ret 'AREATOOL --log $LOG'"
rc=$(wait_exit)
[ "$rc" = 0 ] || fail "kwell ended with $rc"
grep -q -- "--log $LOG" "$LOG" 2>/dev/null || fail "the caller did not run again"
echo "ok"
