# First Steps can be finished with the keys alone: from her start Kestra runs up to the step
# below the plateau, shoots the Driftbell and the Crawler there with the normal shot, jumps onto
# the ice, runs over the cliff and past the signpost to the ladder, answers the signpost's
# dialogue in the console, climbs the ladder and walks to the goal, which brings up the thanks
# page.
. "$(dirname "$0")/lib.sh"
e2e_init "$@"
e2e_copy_game
[ -f "$GAME_DIR/Data/Maps/FirstSteps.slf" ] || e2e_fail "the sample map was not built"
e2e_play_probe FirstSteps
# The control trace shows the ticks that read the console's keys.
e2e_trace_controls

e2e_start "$SCRATCH/finish.log" -skipto FirstSteps
e2e_wait_for "$LOG" "Probe 0 " 30 || e2e_fail "the probe never ran"
e2e_focus_window
# The teleport-in locks her controls for 180 ticks.
e2e_until 60 "t > 200" || e2e_fail "the game stopped ticking during the teleport-in"

# Up the slope to the step's right end, under the plateau's face.
e2e_hold "Right" 60 "x >= 160 && y <= 366"
sleep 0.3
for _ in $(seq 40); do
    grep -qF "Enemy destroyed: PlateauDriftbell" "$LOG" && grep -qF "Enemy destroyed: PlateauCrawler" "$LOG" && break
    e2e_tap x 0.25
done
e2e_expect_text "$LOG" "Enemy destroyed: PlateauDriftbell"
e2e_expect_text "$LOG" "Enemy destroyed: PlateauCrawler"

# Onto the ice, over the cliff and past the signpost to the ladder: passing the signpost puts
# its dialogue in the console. Right goes down before Jump: a driver held up for half a second
# between the two found her fallen back to the step, below the plateau's face. Up held as well
# takes the ladder as soon as she reaches it, and slow motion leaves a driver late to let go
# finding her a little way up the ladder: one that let go of Right alone late at the signpost
# found her dead in the pit beyond the ladder, then back at the checkpoint.
xdotool keydown Right
xdotool keydown z
e2e_until 60 "y <= 332" || e2e_fail "the jump never rose to the plateau (last probe: $(e2e_probe))"
xdotool keyup z
e2e_slow
e2e_hold "Right Up" 60 "x > 390 && y < 390"
e2e_fast
e2e_wait_for "$LOG" "Signpost: the dialogue is in the console" 60 || e2e_fail "passing the signpost showed no dialogue"

# The console's key opens it, Down picks the second answer, Tab gives it and the key closes it
# again. Each key is held until a tick has read it, so none is lost or read as two presses
# however late the machine runs the driver or the game: the console stays open only as long
# as asked, and while it is open she does not move.
e2e_press grave Console
e2e_press Down Down
e2e_press Tab Select
e2e_wait_for "$LOG" "Signpost: answer 2" 60 || e2e_fail "the signpost's dialogue took no answer"
e2e_press grave Console

# Up the ladder; Right, held too, takes her on from wherever she stands on the lower floor.
e2e_hold "Right Up" 60 "y <= 172"
e2e_finish_right "First Steps"
