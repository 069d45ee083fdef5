/*
 * Tests ControlManager, the free binding and device-read functions, and the window-to-view mouse
 * mapping, using Allegro device states that the fixture owns, zeroes and lends. Each fixture test
 * boots a fresh manager with its default controls. A test sets key bits with SetKey, lends the
 * state, then calls Update, which polls only the devices lent since the previous tick, except the
 * one tick after a reset. Static queries and the Lua binding reach the manager through
 * GetApplication()->mControlManager, so tests that install it rely on TearDown to clear it.
 * Binding texts, joystick codes and the letterbox mapping are also checked as plain functions.
 */
#include "core/Application.h"
#include "core/ControlBinding.h"
#include "core/ControlManager.h"
#include "core/LuaBindingHelpers.h"
#include "core/NamedLinkedList.h"
#include "core/render/DisplayManager.h"
#include "support/SavedApplication.h"
#include "support/TestText.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace
{

    // Sets a key the way al_key_down reads it.
    void SetKey(ALLEGRO_KEYBOARD_STATE &sState, int pKey, bool pDown)
    {
        // Key flags are packed 32 to an unsigned word, so key 40 is bit 8 of word 1.
        unsigned int tBit = 1u << (pKey % 32);
        if(pDown) sState.__key_down__internal__[pKey / 32] |= tBit;
        else sState.__key_down__internal__[pKey / 32] &= ~tBit;
    }

    class ControlManagerTest : public testing::Test
    {
    protected:
        void SetUp() override
        {
            // All three states start zeroed, so no binding reads as down until a test sets a bit.
            // The mouse and joystick states reach the manager only when a test lends them itself.
            memset(&mKeyboard, 0, sizeof(mKeyboard));
            memset(&mMouse, 0, sizeof(mMouse));
            memset(&mJoystick, 0, sizeof(mJoystick));
            mControls = new ControlManager();
            mControls->BootDefaults();
        }
        void TearDown() override
        {
            // The pointer is cleared before the delete because some tests install this manager in
            // the Application, and the static queries would otherwise reach a freed manager.
            GetApplication()->mControlManager = nullptr;
            delete mControls;
        }

        // One key event: the frame's keyboard state is re-read and lent again.
        void KeyEvent(int pKey, bool pDown)
        {
            SetKey(mKeyboard, pKey, pDown);
            // The same pointer is lent again, so the next Update reads the state as it stands at
            // that moment. A press undone before Update is therefore never seen.
            mControls->LendKeyboardState(&mKeyboard);
        }

        ControlManager *mControls;
        ALLEGRO_KEYBOARD_STATE mKeyboard;
        ALLEGRO_MOUSE_STATE mMouse;
        ALLEGRO_JOYSTICK_STATE mJoystick;
    };
}

TEST_F(ControlManagerTest, DefaultsComeInOrderWithTheirKeysAndUnknownNamesReadZero)
{
    const char *cDefaults[] = {"Up", "Down", "Left", "Right", "Jump", "Shoot", "Dash", "Pause", "ShoulderL",
                               "ShoulderR", "GUI_Lf", "GUI_Up", "GUI_Rg", "GUI_Dn", "Enter", "ToggleFullscreen"};
    NamedLinkedList *rList = mControls->GetControlList();
    // The defaults are checked by list index, so their boot order is part of what is tested.
    for(int i = 0; i < 16; i++) EXPECT_STREQ(rList->GetNameByIndex(i), cDefaults[i]);

    ControlState *rJump = mControls->GetControl("Jump");
    EXPECT_EQ(rJump->mKeyPrimary, 26);
    EXPECT_EQ(rJump->mKeySecondary, 75);
    EXPECT_EQ(rJump->mMousePrimary, -1);
    EXPECT_EQ(rJump->mJoystickSecondary, -1);
    // An unbound code is -1, and mHeldTicks is -1 while a control is not held.
    EXPECT_EQ(rJump->mHeldTicks, -1);
    EXPECT_EQ(mControls->GetControl("Shoot")->mKeySecondary, 217);
    EXPECT_EQ(mControls->GetControl("ToggleFullscreen")->mKeyPrimary, 57);
    EXPECT_EQ(mControls->GetControl("Dash")->mKeySecondary, -1);

    // The hotkey controls exist unbound so scripts can bind them, and never trigger.
    for(const char *rName : {"Console", "CloseGame", "SpeedUp", "SlowDown", "ToggleHitboxes", "Select",
                             "CameraToggle", "DisplayCameraTopLeft", "ConnectToPlinkard", "Warp0", "Warp8"})
    {
        ControlState *rControl = (ControlState *)rList->GetElementByName(rName);
        ASSERT_NE(rControl, nullptr) << rName;
        EXPECT_EQ(rControl->mKeyPrimary, -1);
        EXPECT_EQ(rControl->mJoystickPrimary, -1);
    }
    // Key 0 is skipped because KeyCodeDown refuses it. Every other key goes down, yet only
    // controls that have a binding can be pressed.
    for(int k = 1; k < ALLEGRO_KEY_MAX; k++) SetKey(mKeyboard, k, true);
    mControls->LendKeyboardState(&mKeyboard);
    mControls->Update();
    EXPECT_EQ(mControls->GetControl("Console")->mPressed, 0);
    EXPECT_EQ(mControls->GetControl("Jump")->mPressed, 1);

    // The scratch record is handed out zeroed even after a caller wrote into it.
    ControlState *rUnknown = mControls->GetControl("NoSuchControl");
    rUnknown->mPressed = 1;
    rUnknown = mControls->GetControl("NoSuchControl");
    EXPECT_EQ(rUnknown->mPressed, 0);
    EXPECT_EQ(rUnknown->mHeldTicks, 0);
    // A null name gets the same scratch record as an unknown name.
    EXPECT_EQ(mControls->GetControl(nullptr), rUnknown);
}

TEST_F(ControlManagerTest, PressAndReleaseBetweenTwoTicksReportsNothing)
{
    KeyEvent(ALLEGRO_KEY_Z, true);
    KeyEvent(ALLEGRO_KEY_Z, false);
    // Update sees only the final key-up state, so Jump stays idle and keeps its not-held -1.
    mControls->Update();
    ControlState *rJump = mControls->GetControl("Jump");
    EXPECT_EQ(rJump->mPressed, 0);
    EXPECT_EQ(rJump->mHeld, 0);
    EXPECT_EQ(rJump->mReleased, 0);
    EXPECT_EQ(rJump->mHeldTicks, -1);
}

// The static queries read the booted manager's records, and answer no without one.
TEST_F(ControlManagerTest, StaticQueriesFollowTheBootedManagerAndSayNoWithoutOne)
{
    KeyEvent(ALLEGRO_KEY_Z, true);
    mControls->Update();
    // The manager is not yet installed in the Application, so the static query answers no even
    // though Jump was pressed.
    EXPECT_FALSE(ControlManager::IsPressed("Jump"));
    GetApplication()->mControlManager = mControls;
    EXPECT_TRUE(ControlManager::IsPressed("Jump"));
    EXPECT_TRUE(ControlManager::IsHeld("Jump"));
    EXPECT_FALSE(ControlManager::IsPressed("Shoot"));
    EXPECT_FALSE(ControlManager::IsHeld("NoSuchControl"));
    // With no state lent, this tick clears the one-tick pressed flag but keeps the held flag.
    mControls->Update();
    EXPECT_FALSE(ControlManager::IsPressed("Jump"));
    EXPECT_TRUE(ControlManager::IsHeld("Jump"));
}

TEST_F(ControlManagerTest, HeldCounterAdvancesOnlyInTicksAfterDeviceEvents)
{
    ControlState *rJump = mControls->GetControl("Jump");
    KeyEvent(ALLEGRO_KEY_Z, true);
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 1);
    EXPECT_EQ(rJump->mHeld, 1);
    // The tick of the press counts as held tick 0.
    EXPECT_EQ(rJump->mHeldTicks, 0);

    // No event: the state was consumed, the control stays held and the counter stands.
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 0);
    EXPECT_EQ(rJump->mHeld, 1);
    EXPECT_EQ(rJump->mHeldTicks, 0);

    KeyEvent(ALLEGRO_KEY_X, true);
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 0);
    // The X event lends the keyboard again, so this tick re-polls Jump too and advances its
    // counter from 0 to 1.
    EXPECT_EQ(rJump->mHeldTicks, 1);
    EXPECT_EQ(mControls->GetControl("Shoot")->mPressed, 1);
    KeyEvent(ALLEGRO_KEY_X, false);
    mControls->Update();
    EXPECT_EQ(rJump->mHeldTicks, 2);
    EXPECT_EQ(mControls->GetControl("Shoot")->mReleased, 1);

    KeyEvent(ALLEGRO_KEY_Z, false);
    mControls->Update();
    EXPECT_EQ(rJump->mReleased, 1);
    EXPECT_EQ(rJump->mHeld, 0);
    // On release, held drops and mHeldTicks returns to -1. mReleaseMarker is set and stays set
    // through later ticks until the next press.
    EXPECT_EQ(rJump->mHeldTicks, -1);
    EXPECT_EQ(rJump->mReleaseMarker, 1);
    mControls->Update();
    EXPECT_EQ(rJump->mReleased, 0);
    EXPECT_EQ(rJump->mReleaseMarker, 1);

    // The secondary key drives the same control; going down clears the marker.
    KeyEvent(ALLEGRO_KEY_SPACE, true);
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 1);
    EXPECT_EQ(rJump->mReleaseMarker, 0);

    // The reset zeroes the flags and leaves mHeldTicks at 0, not at the not-held -1.
    mControls->ResetControlStates();
    EXPECT_EQ(rJump->mPressed, 0);
    EXPECT_EQ(rJump->mHeld, 0);
    EXPECT_EQ(rJump->mHeldTicks, 0);
}

// A map load resets the controls while keys may stay down, and a key that stays down sends no
// event: the tick after the reset reads the devices again, and finds it held but not pressed.
TEST_F(ControlManagerTest, AKeyHeldThroughAResetIsHeldAgainAtTheNextTickWithoutAPress)
{
    ControlState *rRight = mControls->GetControl("Right");
    ControlState *rJump = mControls->GetControl("Jump");
    KeyEvent(ALLEGRO_KEY_RIGHT, true);
    KeyEvent(ALLEGRO_KEY_Z, true);
    mControls->Update();
    KeyEvent(ALLEGRO_KEY_Z, false);
    mControls->Update();

    mControls->ResetControlStates();
    EXPECT_EQ(rRight->mHeld, 0);
    // No state is lent here, yet this tick polls the keyboard state lent before the reset and
    // finds Right still down.
    mControls->Update();
    EXPECT_EQ(rRight->mHeld, 1);
    EXPECT_EQ(rRight->mPressed, 0);
    EXPECT_EQ(rRight->mHeldTicks, 0);
    // Z was released before the reset, so the re-read finds Jump up and reports no release for it.
    EXPECT_EQ(rJump->mHeld, 0);
    EXPECT_EQ(rJump->mReleased, 0);

    // Only that one tick reads again; later ones go by the events, and a new press is one.
    mControls->Update();
    EXPECT_EQ(rRight->mHeldTicks, 0);
    KeyEvent(ALLEGRO_KEY_Z, true);
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 1);
    // The Z event makes this tick poll again, so Right's counter moves from 0 to 1 at the same
    // time.
    EXPECT_EQ(rRight->mHeldTicks, 1);
}

TEST_F(ControlManagerTest, OnlyLentDevicesMoveAControl)
{
    // Index 1 is the secondary set. It gets mouse button 1, while Dash keeps its primary key,
    // which the C events below drive.
    mControls->SetBinding("Dash", 1, -1, 1, -1);
    ControlState *rDash = mControls->GetControl("Dash");

    // A keyboard event polls the key binding only; the mouse binding is not read.
    mMouse.buttons = 1;
    KeyEvent(ALLEGRO_KEY_C, true);
    mControls->Update();
    EXPECT_EQ(rDash->mPressed, 1);
    KeyEvent(ALLEGRO_KEY_C, false);
    mControls->Update();
    EXPECT_EQ(rDash->mReleased, 1);

    mControls->LendMouseState(&mMouse);
    mControls->Update();
    // Lending the mouse makes this tick read it, and bit 0 of buttons stands for mouse button 1.
    EXPECT_EQ(rDash->mPressed, 1);
    mMouse.buttons = 0;
    mControls->LendMouseState(&mMouse);
    mControls->Update();
    EXPECT_EQ(rDash->mReleased, 1);

    // A control with only a mouse binding ignores keyboard-only ticks entirely.
    mControls->SetBinding("Dash", 0, -1, -1, -1);
    mMouse.buttons = 1;
    mControls->LendMouseState(&mMouse);
    mControls->Update();
    EXPECT_EQ(rDash->mHeld, 1);
    KeyEvent(ALLEGRO_KEY_C, true);
    mControls->Update();
    // The keyboard tick does not poll a mouse-only control, so Dash stays held and its counter
    // stays at 0.
    EXPECT_EQ(rDash->mHeld, 1);
    EXPECT_EQ(rDash->mHeldTicks, 0);

    // Without a joystick in the Application a lent joystick state moves nothing.
    mControls->SetBinding("Jump", 0, -1, -1, 3);
    mJoystick.button[3] = 32767;
    mControls->LendJoystickState(&mJoystick);
    mControls->Update();
    EXPECT_EQ(mControls->GetControl("Jump")->mPressed, 0);
}

TEST(ControlBindingTest, JoystickCodesReadButtonsAndAxesTheJoystickHas)
{
    ALLEGRO_JOYSTICK_STATE tState;
    memset(&tState, 0, sizeof(tState));
    JoystickLayout tLayout;
    memset(&tLayout, 0, sizeof(tLayout));
    // The layout limits what is read: two sticks with two axes each, and four buttons. Button 5
    // and any axis 2 are therefore out of range.
    tLayout.mSticks = 2;
    tLayout.mAxes[0] = 2;
    tLayout.mAxes[1] = 2;
    tLayout.mButtons = 4;

    tState.button[3] = 1;
    tState.button[5] = 1;
    EXPECT_TRUE(JoystickCodeDown(&tState, &tLayout, 3));
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 5));
    // A missing state or layout, or a negative code, reads as up.
    EXPECT_FALSE(JoystickCodeDown(&tState, nullptr, 3));
    EXPECT_FALSE(JoystickCodeDown(nullptr, &tLayout, 3));
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, -1));

    tState.stick[1].axis[0] = 0.5f;
    tState.stick[0].axis[1] = -0.3f;
    // Axis codes are 100 + stick*10 + axis*2, plus 1 for the positive side. So 111 is stick 1,
    // axis 0, positive, here at 0.5, while 110 asks for that axis's negative side.
    EXPECT_TRUE(JoystickCodeDown(&tState, &tLayout, 111));
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 110));
    // Code 102 is stick 0, axis 1, negative. -0.3 still reads as up, while -0.31 reads as down.
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 102));
    tState.stick[0].axis[1] = -0.31f;
    EXPECT_TRUE(JoystickCodeDown(&tState, &tLayout, 102));

    // Axes and sticks the joystick lacks are never read.
    tState.stick[0].axis[2] = 1.0f;
    tState.stick[2].axis[0] = 1.0f;
    // Code 105 is stick 0, axis 2, and 121 is stick 2, axis 0. Both lie past the layout even
    // though their values are 1.0.
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 105));
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 121));
    // 100 + 17*10 + 1 is stick 17, axis 0, positive, far past the two sticks in the layout.
    EXPECT_FALSE(JoystickCodeDown(&tState, &tLayout, 100 + 17 * 10 + 1));
}

TEST(ControlBindingTest, KeyAndMouseReadsRefuseCodesOutsideTheDevice)
{
    ALLEGRO_KEYBOARD_STATE tKeys;
    memset(&tKeys, 0, sizeof(tKeys));
    // Every key bit is set, so a false answer can come only from the range check on the code.
    memset(tKeys.__key_down__internal__, 0xff, sizeof(tKeys.__key_down__internal__));
    EXPECT_TRUE(KeyCodeDown(&tKeys, ALLEGRO_KEY_CAPSLOCK));
    // Valid key codes run from 1 up to, but not including, ALLEGRO_KEY_MAX.
    EXPECT_FALSE(KeyCodeDown(&tKeys, 0));
    EXPECT_FALSE(KeyCodeDown(&tKeys, ALLEGRO_KEY_MAX));
    EXPECT_FALSE(KeyCodeDown(&tKeys, -5));
    EXPECT_FALSE(KeyCodeDown(nullptr, 1));

    ALLEGRO_MOUSE_STATE tMouse;
    memset(&tMouse, 0, sizeof(tMouse));
    tMouse.buttons = 2;
    // Button n reads bit n-1 of the mask: buttons = 2 has only bit 1 set, so only button 2 is
    // down.
    EXPECT_TRUE(MouseButtonDown(&tMouse, 2));
    EXPECT_FALSE(MouseButtonDown(&tMouse, 1));
    // -1 sets all 32 bits, so buttons 1 to 32 read as down and 0 and 33 are refused.
    tMouse.buttons = -1;
    EXPECT_TRUE(MouseButtonDown(&tMouse, 32));
    EXPECT_FALSE(MouseButtonDown(&tMouse, 0));
    EXPECT_FALSE(MouseButtonDown(&tMouse, 33));
}

TEST(ControlBindingTest, BindingTextsGiveTheirCodesAndBadTextsAreRefused)
{
    struct Case
    {
        const char *mText;
        bool mAccepted;
        int32_t mKey, mMouse, mJoystick;
    };
    // Each set starts at 5, so the expectations show that every text, accepted or refused, writes
    // all three codes. A null text, NULL or a bare prefix means unbound. KEY takes 1 to 226 and
    // MOS takes 1 to 32. A JOYSTK type other than P or N falls back to N.
    const Case cCases[] =
    {
        {nullptr, true, -1, -1, -1},
        {"NULL", true, -1, -1, -1},
        {"KEY", true, -1, -1, -1},
        {"MOS", true, -1, -1, -1},
        {"KEY26", true, 26, -1, -1},
        {"KEY226", true, 226, -1, -1},
        {"MOS1", true, -1, 1, -1},
        {"MOS32", true, -1, 32, -1},
        {"JOYBTN3", true, -1, -1, 3},
        {"JOYBTN12", true, -1, -1, 12},
        {"JOYBTN07", true, -1, -1, 7},
        {"JOYSTK_1_0_P", true, -1, -1, 111},
        {"JOYSTK_1_0_N", true, -1, -1, 110},
        {"JOYSTK_0_2_P", true, -1, -1, 105},
        {"JOYSTK_9_4_P", true, -1, -1, 199},
        {"JOYSTK_1_0_Q", true, -1, -1, 110},
        {"KEY0", false, -1, -1, -1},
        {"KEY227", false, -1, -1, -1},
        {"KEYZ", false, -1, -1, -1},
        {"KEY2x", false, -1, -1, -1},
        {"MOS0", false, -1, -1, -1},
        {"MOS33", false, -1, -1, -1},
        {"JOYBTN", false, -1, -1, -1},
        {"JOYBTNx", false, -1, -1, -1},
        {"JOYBTN3x", false, -1, -1, -1},
        {"JOYSTK_1_0", false, -1, -1, -1},
        {"JOYSTK_1_5_P", false, -1, -1, -1},
        {"JOYSTK_a_0_P", false, -1, -1, -1},
        {"JOYPAD", false, -1, -1, -1},
        {"Banana", false, -1, -1, -1},
        {"", false, -1, -1, -1},
    };
    for(const Case &rCase : cCases)
    {
        ControlBindingSet tSet = {5, 5, 5};
        // Stderr is captured here only to keep the warnings out of the test output.
        testing::internal::CaptureStderr();
        bool tAccepted = ParseBindingText(rCase.mText, tSet);
        CapturedStderr();
        const char *rShown = rCase.mText ? rCase.mText : "(null)";
        EXPECT_EQ(tAccepted, rCase.mAccepted) << rShown;
        EXPECT_EQ(tSet.mKey, rCase.mKey) << rShown;
        EXPECT_EQ(tSet.mMouseButton, rCase.mMouse) << rShown;
        EXPECT_EQ(tSet.mJoystick, rCase.mJoystick) << rShown;
    }

    ControlBindingSet tSet;
    testing::internal::CaptureStderr();
    ParseBindingText("JOYSTK_1_0_P", tSet);
    ParseBindingText("JOYBTN3", tSet);
    ParseBindingText("JOYSTK_1_0_Q", tSet);
    ParseBindingText("JOYPAD", tSet);
    ParseBindingText("Banana", tSet);
    // One capture covers all five calls, so each message is searched for as a substring.
    std::string tOut = CapturedStderr();
    EXPECT_NE(tOut.find("Successfully bound JOYSTK_1_0_P to 111\n"), std::string::npos);
    EXPECT_NE(tOut.find("Set joystick button to 3\n"), std::string::npos);
    EXPECT_NE(tOut.find("Warning, type JOYSTK_1_0_Q should be P or N, assuming N for now.\n"), std::string::npos);
    EXPECT_NE(tOut.find("Warning, type JOYPAD is not a valid Joystick type.\n"), std::string::npos);
    EXPECT_NE(tOut.find("Warning, could not resolve control type Banana\n"), std::string::npos);
}

TEST_F(ControlManagerTest, RebindingReplacesASetAndResetsTheControl)
{
    ControlState *rJump = mControls->GetControl("Jump");
    KeyEvent(ALLEGRO_KEY_Z, true);
    mControls->Update();
    ASSERT_EQ(rJump->mHeld, 1);

    // The two texts replace the primary and secondary sets whole. MOS2 lands in the secondary
    // mouse slot, the old keys are cleared, and the held Jump is released.
    mControls->SetBindingByNames("Jump", "KEY24", "MOS2");
    EXPECT_EQ(rJump->mKeyPrimary, 24);
    EXPECT_EQ(rJump->mMousePrimary, -1);
    EXPECT_EQ(rJump->mKeySecondary, -1);
    EXPECT_EQ(rJump->mMouseSecondary, 2);
    EXPECT_EQ(rJump->mHeld, 0);
    EXPECT_EQ(rJump->mHeldTicks, -1);

    // A refused text leaves its set unbound.
    testing::internal::CaptureStderr();
    mControls->SetBindingByNames("Jump", "Banana", "KEY26");
    CapturedStderr();
    EXPECT_EQ(rJump->mKeyPrimary, -1);
    EXPECT_EQ(rJump->mKeySecondary, 26);

    ASSERT_NE(mControls->GetSecondaryBindingName("Jump"), nullptr);
    // The exact text is checked only when the Allegro keyboard is not installed; there it reads as
    // Key followed by the code.
    if(!al_is_keyboard_installed())
    {
        EXPECT_STREQ(mControls->GetSecondaryBindingName("Jump"), "Key 26");
    }
    // An unbound set and an unknown control both give null.
    EXPECT_EQ(mControls->GetPrimaryBindingName("Jump"), nullptr);
    EXPECT_EQ(mControls->GetPrimaryBindingName("NoSuchControl"), nullptr);

    mControls->SetBinding("NoSuchControl", 0, 1, 1, 1);
    mControls->SetBindingByNames("NoSuchControl", "KEY1", "KEY2");
    // Binding an unknown name changes nothing, because the lookup still hands out the zeroed
    // scratch record.
    EXPECT_EQ(mControls->GetControl("NoSuchControl")->mKeyPrimary, 0);

    // The copy holds separate records with the same bindings, and the caller deletes it.
    NamedLinkedList *nCopy = mControls->CopyControlList();
    ASSERT_EQ(nCopy->GetCount(), mControls->GetControlList()->GetCount());
    ControlState *rCopiedJump = (ControlState *)nCopy->GetElementByName("Jump");
    ASSERT_NE(rCopiedJump, nullptr);
    EXPECT_NE(rCopiedJump, rJump);
    EXPECT_EQ(rCopiedJump->mKeySecondary, 26);
    delete nCopy;
}

TEST_F(ControlManagerTest, TypedCharactersFollowShiftAndTheQueueIsCapped)
{
    int32_t tKey = 0, tMouse = 0, tJoystick = 0;
    mControls->GetLastInput(&tKey, &tMouse, &tJoystick);
    // A key or joystick value of -1 means no input has been recorded yet.
    EXPECT_EQ(tKey, -1);
    EXPECT_EQ(tJoystick, -1);

    mControls->OnKey(ALLEGRO_KEY_H, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_1, -1, -1);
    // Shift is read from the lent keyboard state, so that state must be lent before OnKey runs.
    KeyEvent(ALLEGRO_KEY_LSHIFT, true);
    mControls->OnKey(ALLEGRO_KEY_H, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_1, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_SLASH, -1, -1);
    KeyEvent(ALLEGRO_KEY_LSHIFT, false);
    KeyEvent(ALLEGRO_KEY_RSHIFT, true);
    mControls->OnKey(ALLEGRO_KEY_QUOTE, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_F1, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_ENTER, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_BACKSPACE, -1, -1);
    mControls->OnKey(ALLEGRO_KEY_ESCAPE, -1, -1);
    mControls->OnKey(-1, 2, -1);

    // F1 queues nothing, and Enter, Backspace and Escape queue 254, 255 and 253. The mouse-only
    // call queues nothing.
    const uint8_t cExpected[] = {'h', '1', 'H', '!', '?', '"', 254, 255, 253};
    for(uint8_t tCharacter : cExpected) EXPECT_EQ(mControls->PopTypedCharacter(), tCharacter);
    // An empty queue pops 0.
    EXPECT_EQ(mControls->PopTypedCharacter(), 0);

    mControls->GetLastInput(&tKey, &tMouse, &tJoystick);
    // Last input keeps all three arguments of the latest OnKey, so the key reads -1 again after
    // the mouse call.
    EXPECT_EQ(tKey, -1);
    EXPECT_EQ(tMouse, 2);
    EXPECT_EQ(tJoystick, -1);
    mControls->OnKey(-1, -1, 4);
    // Null output pointers are skipped.
    mControls->GetLastInput(nullptr, nullptr, &tJoystick);
    EXPECT_EQ(tJoystick, 4);
    mControls->ResetLastInput();
    mControls->GetLastInput(&tKey, &tMouse, &tJoystick);
    EXPECT_EQ(tMouse, -1);
    EXPECT_EQ(tJoystick, -1);

    // A queue nobody reads keeps only the newest characters.
    KeyEvent(ALLEGRO_KEY_RSHIFT, false);
    mControls->OnKey(ALLEGRO_KEY_A, -1, -1);
    for(int i = 0; i < cMaxTypedCharacters; i++) mControls->OnKey(ALLEGRO_KEY_B, -1, -1);
    int tCount = 0;
    while(mControls->PopTypedCharacter() == 'b') tCount++;
    // One A followed by cMaxTypedCharacters B's overflows the queue by one. The oldest character,
    // the A, is dropped, so exactly cMaxTypedCharacters B's come out before the 0 of an empty
    // queue.
    EXPECT_EQ(tCount, cMaxTypedCharacters);

    mControls->OnKey(ALLEGRO_KEY_A, -1, -1);
    mControls->ClearTypedCharacters();
    EXPECT_EQ(mControls->PopTypedCharacter(), 0);
}

TEST(ControlMouseTest, WindowPixelsMapThroughTheLetterbox)
{
    ViewportRect tWhole = {0, 0, 0, 0};
    int32_t tX = -7, tY = -7;
    // An all-zero rectangle maps the whole window. 400 of 800 scales by 480/800 to 240, and 300 of
    // 600 scales by 360/600 to 180.
    ASSERT_TRUE(MapWindowToView(400, 300, 800, 600, 480, 360, tWhole, tX, tY));
    EXPECT_EQ(tX, 240);
    EXPECT_EQ(tY, 180);

    // A wide window: bars left and right.
    ViewportRect tRect = {0, 0, 0, 0};
    int32_t tViewportW = 0, tViewportH = 0;
    // A 4:3 view in a 1000x600 window fills 800x600, leaving bars of (1000-800)/2 = 100 pixels on
    // each side.
    FitViewport(1000, 600, 480, 360, false, tRect, tViewportW, tViewportH);
    ASSERT_EQ(tRect.mX, 100);
    // (500-100)/800*480 = 240, and y scales by 360/600 as before.
    ASSERT_TRUE(MapWindowToView(500, 300, 1000, 600, 480, 360, tRect, tX, tY));
    EXPECT_EQ(tX, 240);
    EXPECT_EQ(tY, 180);
    // x = 100, the left edge of the picture, maps to view column 0.
    ASSERT_TRUE(MapWindowToView(100, 0, 1000, 600, 480, 360, tRect, tX, tY));
    EXPECT_EQ(tX, 0);
    EXPECT_EQ(tY, 0);

    // The rectangle is in GL coordinates: its y counts from the window's bottom.
    ViewportRect tLowHalf = {0, 0, 800, 300};
    // The rectangle covers window rows 300 to 600 counted from the top. So row 300 maps to view
    // row 0, and row 450, halfway down, maps to 150/300*360 = 180.
    ASSERT_TRUE(MapWindowToView(0, 300, 800, 600, 480, 360, tLowHalf, tX, tY));
    EXPECT_EQ(tY, 0);
    ASSERT_TRUE(MapWindowToView(0, 450, 800, 600, 480, 360, tLowHalf, tX, tY));
    EXPECT_EQ(tY, 180);

    tX = 11;
    tY = 12;
    // A zero window size or a negative rectangle width is refused, and the outputs keep the values
    // they had.
    EXPECT_FALSE(MapWindowToView(5, 5, 0, 600, 480, 360, tWhole, tX, tY));
    EXPECT_FALSE(MapWindowToView(5, 5, 800, 0, 480, 360, tRect, tX, tY));
    EXPECT_FALSE(MapWindowToView(5, 5, 800, 600, 480, 360, ViewportRect{0, 0, -3, 600}, tX, tY));
    EXPECT_EQ(tX, 11);
    EXPECT_EQ(tY, 12);
}

TEST_F(ControlManagerTest, MousePositionKeepsItsValueForAZeroWindow)
{
    Application *rApp = GetApplication();
    SavedApplication tSaved;
    // The test changes the global window sizes, so the saved values are restored at the end.
    tSaved.Save();
    rApp->mWindowWidth = 800;
    rApp->mWindowHeight = 600;
    rApp->mVirtualWidth = 480;
    rApp->mVirtualHeight = 360;
    // The viewport is computed from these sizes before any mouse position is mapped.
    DisplayManager::ComputeViewport();
    mControls->SetMousePosition(400, 300);
    int32_t tX = 0, tY = 0, tZ = 5;
    mControls->GetMousePosition(&tX, &tY, &tZ);
    EXPECT_EQ(tX, 240);
    EXPECT_EQ(tY, 180);
    // The wheel output reads 0 even though it started at 5.
    EXPECT_EQ(tZ, 0);

    rApp->mWindowWidth = 0;
    rApp->mWindowHeight = 0;
    // With a zero window the mapping fails, so the position keeps 240 and 180 from before.
    mControls->SetMousePosition(10, 10);
    mControls->GetMousePosition(&tX, &tY, nullptr);
    EXPECT_EQ(tX, 240);
    EXPECT_EQ(tY, 180);
    tSaved.Restore();
}

TEST_F(ControlManagerTest, RebindFromLuaBindsJoystickAndClearsKeys)
{
    lua_State *L = luaL_newstate();
    // The functions are registered before any manager is installed, and they look the manager up
    // at the time of each call.
    RegisterControlManagerLua(L);

    // Before the manager exists the call fails cleanly.
    testing::internal::CaptureStderr();
    // The failure is printed and the call still returns normally, so luaL_dostring gives 0.
    ASSERT_EQ(luaL_dostring(L, "CM_Rebind('Jump', 'JOYBTN3', 'NULL')"), 0);
    EXPECT_NE(CapturedStderr().find("CM_Rebind:  Failed, no control manager exists yet"), std::string::npos);
    EXPECT_EQ(mControls->GetControl("Jump")->mKeyPrimary, 26);

    GetApplication()->mControlManager = mControls;
    testing::internal::CaptureStderr();
    ASSERT_EQ(luaL_dostring(L, "CM_Rebind('Jump', 'JOYBTN3', 'NULL')"), 0);
    // A call with only two arguments is refused: the joystick binding still reads 3 afterwards.
    ASSERT_EQ(luaL_dostring(L, "CM_Rebind('Jump', 'JOYBTN4')"), 0);
    ASSERT_EQ(luaL_dostring(L, "CM_Rebind('Jump', {}, 'NULL')"), 0);
    std::string tOut = CapturedStderr();
    EXPECT_NE(tOut.find("CM_Rebind: Failed, invalid argument list\n"), std::string::npos);
    // The refused calls leave nothing on the Lua stack.
    EXPECT_EQ(lua_gettop(L), 0);

    ControlState *rJump = mControls->GetControl("Jump");
    EXPECT_EQ(rJump->mJoystickPrimary, 3);
    EXPECT_EQ(rJump->mKeyPrimary, -1);
    EXPECT_EQ(rJump->mKeySecondary, -1);
    // Both former Jump keys are down but now unbound, so Jump is not pressed.
    KeyEvent(ALLEGRO_KEY_Z, true);
    KeyEvent(ALLEGRO_KEY_SPACE, true);
    mControls->Update();
    EXPECT_EQ(rJump->mPressed, 0);

    // An explicit nil third argument is accepted and clears the secondary set.
    ASSERT_EQ(luaL_dostring(L, "CM_Rebind('Console', 'KEY60', nil)"), 0);
    EXPECT_EQ(mControls->GetControl("Console")->mKeyPrimary, 60);
    EXPECT_EQ(mControls->GetControl("Console")->mKeySecondary, -1);
    lua_close(L);
}
