/*
 * Tests how the Gears functions switch gears and how their event, tick and render handlers behave,
 * inside a BlankApplication entered for each test. Activating a gear installs three function
 * pointers on the Application. Deliver sets the current event type and calls the installed event
 * handler with a zeroed FrameRecord, whose mRedrawRequest and joystick state show what the handler
 * did. The last two tests build real Allegro queues to check that a timer backlog is trimmed and
 * that a frame comes due while events stay queued.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "core/Application.h"
#include "core/Gears.h"
#include "core/NamedLinkedList.h"
#include "support/BlankApplication.h"

class GearsTest : public testing::Test
{
protected:
    void SetUp() override
    {
        mApplication.Enter();
        memset(&mFrame, 0, sizeof(mFrame));
    }

    void TearDown() override
    {
        mApplication.Leave();
    }

    void Deliver(ALLEGRO_EVENT_TYPE pType)
    {
        GetApplication()->mCurrentEvent.type = pType;
        GetApplication()->rGearEventHandler(&mFrame);
    }

    BlankApplication mApplication;
    FrameRecord mFrame;
};

TEST_F(GearsTest, ActivationInstallsTheSharedHandlers)
{
    Application *rApp = GetApplication();
    ActivateLevelSelectGear();
    // The level select has its own tick and render, but it shares the game's event handler.
    EXPECT_EQ(GameGearEventHandler, rApp->rGearEventHandler);
    EXPECT_EQ(LevelSelectGearTimer, rApp->rGearTick);
    EXPECT_EQ(LevelSelectGearRender, rApp->rGearRender);

    ActivateTitleGear();
    EXPECT_EQ(TitleGearEventHandler, rApp->rGearEventHandler);
    EXPECT_EQ(TitleGearTimer, rApp->rGearTick);
    EXPECT_EQ(TitleGearRender, rApp->rGearRender);

    ActivateGameGear();
    EXPECT_EQ(GameGearEventHandler, rApp->rGearEventHandler);
    EXPECT_EQ(GameGearTimer, rApp->rGearTick);
    EXPECT_EQ(GameGearRender, rApp->rGearRender);
}

TEST_F(GearsTest, TimerEventsRunTheCurrentTick)
{
    // Every gear's tick asks for a redraw; the title forwards through the shared handler.
    ActivateTitleGear();
    Deliver(ALLEGRO_EVENT_TIMER);
    // Here the only visible result of the tick is the redraw request.
    EXPECT_EQ(1, mFrame.mRedrawRequest);

    mFrame.mRedrawRequest = 0;
    ActivateGameGear();
    Deliver(ALLEGRO_EVENT_TIMER);
    EXPECT_EQ(1, mFrame.mRedrawRequest);
    EXPECT_EQ(0, GetApplication()->mQuitFlag);
}

TEST_F(GearsTest, ClosingTheWindowQuits)
{
    ActivateLevelSelectGear();
    Deliver(ALLEGRO_EVENT_DISPLAY_CLOSE);
    EXPECT_EQ(1, GetApplication()->mQuitFlag);
    EXPECT_EQ(0, mFrame.mRedrawRequest);
}

TEST_F(GearsTest, JoystickEventsWithoutAJoystickAreIgnored)
{
    ActivateGameGear();
    // The state is filled with a marker byte, so any write by the handler would show as a changed
    // byte.
    memset(&mFrame.mJoystickState, 0x5A, sizeof(mFrame.mJoystickState));
    Deliver(ALLEGRO_EVENT_JOYSTICK_BUTTON_DOWN);
    Deliver(ALLEGRO_EVENT_JOYSTICK_AXIS);
    const unsigned char *rBytes = reinterpret_cast<const unsigned char *>(&mFrame.mJoystickState);
    for(size_t i = 0; i < sizeof(mFrame.mJoystickState); i++) ASSERT_EQ(0x5A, rBytes[i]);
    EXPECT_EQ(0, mFrame.mRedrawRequest);
}

TEST_F(GearsTest, RenderWithoutARequestDrawsNothing)
{
    // No tick asked for a frame, so neither render touches GL (there is no context here).
    ActivateGameGear();
    GetApplication()->rGearRender(&mFrame);
    ActivateLevelSelectGear();
    GetApplication()->rGearRender(&mFrame);
    EXPECT_EQ(0, mFrame.mRedrawRequest);
}

// A timer far faster than the game can tick leaves at most a bounded backlog in the queue,
// and events of other sources stay queued.
TEST_F(GearsTest, QueuedTimerTicksAreDroppedBeyondABound)
{
    ASSERT_TRUE(al_init());
    ALLEGRO_EVENT_QUEUE *nQueue = al_create_event_queue();
    // 2000 ticks a second, so a few hundred ticks pile up during the 0.2 second rest below.
    ALLEGRO_TIMER *nTimer = al_create_timer(1.0 / 2000.0);
    ALLEGRO_EVENT_SOURCE tUserSource;
    al_init_user_event_source(&tUserSource);
    ASSERT_TRUE(nQueue && nTimer);
    al_register_event_source(nQueue, &tUserSource);
    al_register_event_source(nQueue, al_get_timer_event_source(nTimer));

    ALLEGRO_EVENT tEvent;
    al_start_timer(nTimer);
    ASSERT_TRUE(al_wait_for_event_timed(nQueue, &tEvent, 1.0f));
    ASSERT_EQ(ALLEGRO_EVENT_TIMER, tEvent.type);
    // A tick handled at once leaves nothing to drop.
    EXPECT_FALSE(DropTimerBacklog(nQueue, nTimer, al_get_timer_count(nTimer)));

    ALLEGRO_EVENT tUser;
    memset(&tUser, 0, sizeof(tUser));
    tUser.user.type = 1025;
    al_emit_user_event(&tUserSource, &tUser, nullptr);
    al_rest(0.2);
    al_stop_timer(nTimer);

    Application *rApp = GetApplication();
    // The queue and timer are installed in the Application before the handler runs.
    rApp->mEventQueue = nQueue;
    rApp->mTimer = nTimer;
    ActivateGameGear();
    rApp->mCurrentEvent = tEvent;
    rApp->rGearEventHandler(&mFrame);
    EXPECT_EQ(1, mFrame.mRedrawRequest);

    int32_t tTimerEvents = 0, tUserEvents = 0;
    while(al_get_next_event(nQueue, &tEvent))
    {
        if(tEvent.type == ALLEGRO_EVENT_TIMER) tTimerEvents++;
        if(tEvent.type == 1025) tUserEvents++;
    }
    // The handler cut the backlog to at most 30 timer events and left the single user event
    // queued.
    EXPECT_LE(tTimerEvents, 30);
    EXPECT_EQ(1, tUserEvents);

    // These are cleared so that later tests do not reach the destroyed queue and timer.
    rApp->mEventQueue = nullptr;
    rApp->mTimer = nullptr;
    al_destroy_user_event_source(&tUserSource);
    al_destroy_timer(nTimer);
    al_destroy_event_queue(nQueue);
}

// Ticks that outlast the timer's period leave another tick queued behind each one, so the
// queue never drains; a frame still comes due after a few ticks, though not after the first.
TEST_F(GearsTest, AFrameComesDueAfterAFewTicksThoughTheQueueNeverDrains)
{
    ASSERT_TRUE(al_init());
    ALLEGRO_EVENT_QUEUE *nQueue = al_create_event_queue();
    ALLEGRO_EVENT_SOURCE tSource;
    al_init_user_event_source(&tSource);
    ASSERT_TRUE(nQueue);
    al_register_event_source(nQueue, &tSource);
    ALLEGRO_EVENT tUser;
    memset(&tUser, 0, sizeof(tUser));
    tUser.user.type = 1025;
    // This user event is never taken, so the queue the handler sees is never empty.
    al_emit_user_event(&tSource, &tUser, nullptr);

    GetApplication()->mEventQueue = nQueue;
    ActivateGameGear();
    int32_t tTicks = 0;
    // The limit of 60 only ends the loop if no frame ever comes due.
    while(!RenderIsDue(&mFrame) && tTicks < 60)
    {
        Deliver(ALLEGRO_EVENT_TIMER);
        tTicks++;
    }
    EXPECT_GE(tTicks, 2);
    EXPECT_LE(tTicks, 6);

    GetApplication()->mEventQueue = nullptr;
    al_destroy_user_event_source(&tSource);
    al_destroy_event_queue(nQueue);
}
