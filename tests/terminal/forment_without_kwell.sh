# FORMENT started by hand, without the loader, refuses to run: the message
# on row 23, "Hit RETURN when ready" on row 24, a wait for Enter, code 1.
. "$(dirname "$0")/lib.sh"

start "'$BUILD/bin/forment' TEST.704"
wait_for "Hit RETURN when ready"
row 23 | grep -q "^MUST RUN WITH KWELL" || fail "row 23: $(row 23)"
row 24 | grep -q "^Hit RETURN when ready" || fail "row 24: $(row 24)"
keys x
sleep 0.3
[ -s "$WORK/rc" ] && fail "ended on a key other than Enter"
keys Enter
rc=$(wait_exit)
[ "$rc" = 1 ] || fail "exit code $rc, expected 1"
echo "ok"
