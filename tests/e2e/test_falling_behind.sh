# A game whose ticks outlast the 60 Hz timer's period never finds the event queue empty. It
# still draws (the frame-rate log goes on while it is behind), and a map change, whose fade
# waits for a frame to capture, completes: play goes on in the new map.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_copy_game
[ -f "$GAME_DIR/Data/Maps/FirstSteps.slf" ] || e2e_fail "the sample map was not built"

# Each tick the probe burns 40 ms of processor time, more than twice the timer's period, and
# logs how long it burnt. At tick 100 it starts the change to Hollow with the fastest fades.
slow_probe() {
    e2e_play_probe "$1" burnt <<'LUA'
local fStart = os.clock()
while os.clock() - fStart < 0.04 do end
tMore[1] = (os.clock() - fStart) * 1000
if giPlayProbeTick == 100 then
    fnLog("Behind: changing to Hollow")
    TM_SetupTransition("MapTarget")
    TM_ExecutorSetProperty("MapPath", "Hollow")
    TM_ExecutorSetProperty("FadeSpeeds", 1, 1)
    TM_ExecTransition()
end
LUA
}
slow_probe FirstSteps
slow_probe Hollow

e2e_start "$SCRATCH/behind.log" -skipto FirstSteps -logfps
e2e_until 120 "t >= 1" || e2e_fail "the game did not start ticking"
e2e_wait_for "$LOG" "Behind: changing to Hollow" 120 || e2e_fail "the slowed ticks did not reach tick 100"

# Frames drawn while behind: the meter logs once a second with a frame, here from the first
# slowed tick to the change.
frames="$(awk '$1 == "Probe" { on = 1 } $0 == "Behind: changing to Hollow" { on = 0 } on && $1 == "FPS:" { n++ } END { print n + 0 }' "$LOG")"
[ "$frames" -ge 2 ] || e2e_fail "only $frames frame-rate lines in 100 ticks behind the timer"
fast="$(awk '$1 == "Probe" && $5 + 0 < 40 { n++ } END { print n + 0 }' "$LOG")"
[ "$fast" -eq 0 ] || e2e_fail "$fast ticks burnt less than 40 ms"

# The change completes: Hollow is loaded and the world ticks in it once the fades are over.
e2e_wait_for "$LOG" "Pathname was Hollow" 60 || e2e_fail "the map change to Hollow did not begin"
hollow_ticks() { awk '$1 == "Pathname" && $3 == "Hollow" { on = 1 } on && $1 == "Probe" { n++ } END { print n + 0 }' "$LOG"; }
guard=$((SECONDS + 60))
until [ "$(hollow_ticks)" -ge 20 ]; do
    [ "$SECONDS" -lt "$guard" ] || e2e_fail "no play in Hollow after the change ($(hollow_ticks) ticks)"
    sleep 0.1
done
e2e_stop TERM 60
[ "$STATUS" -eq 0 ] || e2e_fail "exit status $STATUS"
echo "PASS: behind the timer the game drew ($frames frame-rate lines in 100 ticks) and the change to Hollow completed"
