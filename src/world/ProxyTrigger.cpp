/*
 * Runs proxy triggers: rectangles whose Update fires an action routine when an optional check
 * routine agrees, and whose Render calls a debug routine that by default outlines the rectangle.
 * EnemySpawnTrigger fills those slots with SpawnCheck and SpawnAction, and keeps nearly all
 * per-point state in its DataList, so the check, the action and Rearm share it. Each tick
 * SpawnCheck counts down the respawn wait, compares the rectangle with four bands around the
 * camera's frame and latches IsActivated. When it reports an entry, Update runs SpawnAction, which
 * builds, registers and constructs the enemy. SpawnBandCanReach answers, without a camera, whether
 * any view position could ever produce such an entry.
 */
#include "world/ProxyTrigger.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "actors/Enemy.h"
#include "core/DataList.h"
#include "core/Geometry.h"
#include "core/LuaManager.h"
#include "core/OptionsManager.h"
#include "core/Utilities.h"
#include "core/data/DataLibrary.h"
#include "core/render/GLState.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/EntityManager.h"
#include "world/RootZone.h"

// --- ProxyTrigger ---------------------------------------------------------------------------

ProxyTrigger::ProxyTrigger()
{
    mType = TYPE_PROXYTRIGGER;
    mRect = ZoneRect();
    // A plain trigger stays inert until SetRoutines arms it, so Update does nothing for a freshly
    // made one.
    mArmed = 0;
    rCheck = nullptr;
    rAction = nullptr;
    rDebug = DefaultOutline;
}

ProxyTrigger::~ProxyTrigger()
{
}

void ProxyTrigger::SetRect(float pLft, float pTop, float pRgt, float pBot)
{
    TakeEdgesInOrder("ProxyTrigger::SetRect", GetName(), -1, pLft, pTop, pRgt, pBot);
    mRect.mLft = pLft;
    mRect.mTop = pTop;
    mRect.mRgt = pRgt;
    mRect.mBot = pBot;
}

void ProxyTrigger::SetRoutines(ProxyCheckRoutine pCheck, ProxyActionRoutine pAction)
{
    mArmed = 1;
    rCheck = pCheck;
    rAction = pAction;
}

void ProxyTrigger::SetDebugRoutine(ProxyActionRoutine pRoutine)
{
    rDebug = pRoutine;
    if(rDebug) rDebug(this);
}

void ProxyTrigger::Update()
{
    // A null check routine means the action fires on every tick that the trigger is armed.
    if(!mArmed || !rAction) return;
    if(rCheck && !rCheck(this)) return;
    rAction(this);
}

void ProxyTrigger::Render()
{
    if(rDebug) rDebug(this);
}

void ProxyTrigger::DefaultOutline(ProxyTrigger *pTrigger)
{
    OptionsManager *rOptions = OptionsManager::Get();
    if(!pTrigger || !rOptions || !rOptions->GetBool("ShowHitboxes")) return;
    ZoneRect tRect = pTrigger->GetRect();
    // The outline is drawn in local coordinates from the rectangle's top-left, so only width and
    // height are needed after the translate.
    float tWidth = tRect.mRgt - tRect.mLft;
    float tHeight = tRect.mBot - tRect.mTop;
    // The translate and colour change sit between PushAll and PopAll, so they do not leak into
    // whatever is drawn next.
    GLState::PushAll();
    glDisable(GL_TEXTURE_2D);
    glColor4f(0.792f, 0.666f, 0.819f, 1.0f);
    glTranslatef(tRect.mLft, tRect.mTop, 0.0f);
    glBegin(GL_LINE_LOOP);
    glVertex2f(0.0f, 0.0f);
    glVertex2f(tWidth, 0.0f);
    glVertex2f(tWidth, tHeight);
    glVertex2f(0.0f, tHeight);
    glEnd();
    GLState::PopAll();
}

// --- EnemySpawnTrigger ----------------------------------------------------------------------

namespace
{
    // [pLow, pHigh] meets [pA, pB].
    bool SpansMeet(float pLow, float pHigh, float pA, float pB)
    {
        // Closed intervals, so touching ends count: [5,10] meets [10,20].
        return pLow <= pB && pA <= pHigh;
    }

    // Along one axis: the view's near edge runs from 0 to pTravel, so the band before it has
    // its outer line from -FAR to pTravel - FAR, the band after it from pView + FAR to pTravel +
    // pView + FAR. Either line must be able to fall inside [pLow, pHigh].
    bool OuterLineCanCross(float pLow, float pHigh, float pTravel, float pView)
    {
        // Example: travel 80 gives a band-before outer line anywhere from -30 to 50.
        const float tFar = (float)SPAWN_BAND_FAR;
        return SpansMeet(pLow, pHigh, -tFar, pTravel - tFar) || SpansMeet(pLow, pHigh, pView + tFar, pTravel + pView + tFar);
    }

    // Across: the band reaches SIDE past the view's edges, wherever the view stands.
    bool BandCanReachAcross(float pLow, float pHigh, float pTravel, float pView)
    {
        const float tSide = (float)SPAWN_BAND_SIDE;
        // Open bounds here, unlike SpansMeet: a box that only touches the band's far side edge
        // does not count.
        return pLow < pTravel + pView + tSide && pHigh > -tSide;
    }
}

bool SpawnBandCanReach(const ZoneRect &pBox, float pLevelW, float pLevelH, float pViewW, float pViewH)
{
    // Travel is how far the view's near edge can move inside the level. A view as large as the
    // level cannot move, so travel is 0.
    const float tTravelX = pLevelW > pViewW ? pLevelW - pViewW : 0.0f;
    const float tTravelY = pLevelH > pViewH ? pLevelH - pViewH : 0.0f;
    // Example: a level 400 wide with a view 320 wide gives travel 80. The outer lines then cover
    // [-30,50] and [350,430], so a box spanning x 60 to 340 can never be entered from the side.
    const bool tFromSide = OuterLineCanCross(pBox.mLft, pBox.mRgt, tTravelX, pViewW) &&
                           BandCanReachAcross(pBox.mTop, pBox.mBot, tTravelY, pViewH);
    const bool tFromEnd = OuterLineCanCross(pBox.mTop, pBox.mBot, tTravelY, pViewH) &&
                          BandCanReachAcross(pBox.mLft, pBox.mRgt, tTravelX, pViewW);
    return tFromSide || tFromEnd;
}

EnemySpawnTrigger::EnemySpawnTrigger()
{
    mFromSpawnRecord = 0;
    mMadeAt = nullptr;
    mToldSpent = 0;
    // Unlike a plain trigger, a spawn point is armed from construction with its own check and
    // action.
    mArmed = 1;
    rCheck = SpawnCheck;
    rAction = SpawnAction;
    rDebug = DefaultOutline;
}

EnemySpawnTrigger::~EnemySpawnTrigger()
{
    free(mMadeAt);
}

void EnemySpawnTrigger::SetMadeAt(const char *pPlace)
{
    ResetString(&mMadeAt, pPlace);
}

void EnemySpawnTrigger::Rearm()
{
    DataList *rData = GetData();
    SetDataNumber(rData, "HasSpawned", 0.0f);
    SetDataNumber(rData, "IsActivated", 0.0f);
    SetDataNumber(rData, "RespawnTimer", 0.0f);
    // The once-only message may be printed again after a rearm.
    mToldSpent = 0;
}

bool EnemySpawnTrigger::SpawnCheck(ProxyTrigger *pTrigger)
{
    DataList *rData = pTrigger->GetData();
    float tActivated = DefineDataNumber(rData, "IsActivated", 0.0f);
    const char *rName = ReadDataString(rData, "EnemyName");
    // Without an enemy name there is nothing to spawn, and neither the latch nor the timer moves.
    if(!rName) return false;
    EntityManager *rEntities = EntityManager::Fetch();
    // While an enemy of that name is still registered, the point waits. The respawn timer only
    // runs down while it is absent.
    if(!rEntities || rEntities->GetEntity(rName)) return false;

    // The timer keeps falling below zero on later ticks. Any value at or under zero lets the band
    // test run.
    float tTimer = DefineDataNumber(rData, "RespawnTimer", 0.0f) - 1.0f;
    SetDataNumber(rData, "RespawnTimer", tTimer);
    if(tTimer > 0.0f) return false;

    Camera *rCamera = CameraManager::ActiveCamera();
    if(!rCamera) return false;
    // A script may park the camera anywhere a float reaches; the clamped truncation keeps the
    // widened bands inside the integer range.
    const IntRect tFrame = TruncateHitbox(rCamera->GetFrame());
    const int32_t L = tFrame.mLft;
    const int32_t T = tFrame.mTop;
    const int32_t R = tFrame.mRgt;
    const int32_t B = tFrame.mBot;
    // Bands in order left, top, right, bottom, each lying between NEAR and FAR outside the frame
    // and reaching SIDE past the corners.
    const IntRect cBands[4] = {
        {L - SPAWN_BAND_FAR, T - SPAWN_BAND_SIDE, L - SPAWN_BAND_NEAR, B + SPAWN_BAND_SIDE},
        {L - SPAWN_BAND_SIDE, T - SPAWN_BAND_FAR, R + SPAWN_BAND_SIDE, T - SPAWN_BAND_NEAR},
        {R + SPAWN_BAND_NEAR, T - SPAWN_BAND_SIDE, R + SPAWN_BAND_FAR, B + SPAWN_BAND_SIDE},
        {L - SPAWN_BAND_SIDE, B + SPAWN_BAND_NEAR, R + SPAWN_BAND_SIDE, B + SPAWN_BAND_FAR},
    };
    const ZoneRect tRect = pTrigger->GetRect();
    // The outer line of each band, on the axis that band moves along: x for left and right, y for
    // top and bottom.
    const float cOuter[4] = {(float)(L - SPAWN_BAND_FAR), (float)(T - SPAWN_BAND_FAR), (float)(R + SPAWN_BAND_FAR),
                             (float)(B + SPAWN_BAND_FAR)};
    bool tTouched = false;
    bool tEntered = false;
    for(int32_t i = 0; i < 4; i++)
    {
        if(!ZoneRectOverlapsRectangle(tRect, cBands[i])) continue;
        tTouched = true;
        bool tHorizontal = (i == 0 || i == 2);
        float tLow = tHorizontal ? tRect.mLft : tRect.mTop;
        float tHigh = tHorizontal ? tRect.mRgt : tRect.mBot;
        // Entered means the rectangle spans the band's outer line. Example: frame left 100 puts
        // the left band at x 70 to 90; a rectangle spanning x 60 to 80 contains 70 and is entered,
        // while one spanning 75 to 85 only touches.
        if(tLow <= cOuter[i] && cOuter[i] <= tHigh) tEntered = true;
    }

    bool tSpawn = false;
    if(tEntered)
    {
        // Entering with the latch open spawns once and closes the latch.
        if(tActivated == 0.0f)
        {
            tActivated = 1.0f;
            tSpawn = true;
        }
    }
    else if(tTouched && tActivated == 0.0f)
    {
        // A rectangle first met from inside the bands, for example one already near the view,
        // closes the latch without spawning. It must leave every band before it can spawn again.
        tActivated = 1.0f;
    }
    else if(!tTouched && tActivated == 1.0f)
    {
        // Leaving all four bands reopens the latch.
        tActivated = 0.0f;
    }
    SetDataNumber(rData, "IsActivated", tActivated);
    return tSpawn;
}

void EnemySpawnTrigger::SpawnAction(ProxyTrigger *pTrigger)
{
    DataList *rData = pTrigger->GetData();
    const char *rName = ReadDataString(rData, "EnemyName");
    const char *rScript = ReadDataString(rData, "PathToConstructorScript");
    float tX = 0.0f, tY = 0.0f, tCanRespawn = 0.0f;
    // Each required field must be present. A missing name, script or position makes the call
    // return without spawning or marking anything.
    if(!rName || !rScript || !ReadDataNumber(rData, "SpawnPositionX", tX) || !ReadDataNumber(rData, "SpawnPositionY", tY)) return;
    float tHasSpawned = DefineDataNumber(rData, "HasSpawned", 0.0f);
    if(!ReadDataNumber(rData, "CanRespawn", tCanRespawn)) return;
    if(tHasSpawned == 1.0f && tCanRespawn == 0.0f)
    {
        // The view has come for an enemy this point will never make again; an author waiting
        // for it learns why, once.
        EnemySpawnTrigger *rPoint = static_cast<EnemySpawnTrigger *>(pTrigger);
        if(!rPoint->mToldSpent)
        {
            rPoint->mToldSpent = 1;
            fprintf(stderr, "SpawnManager: %s (%s) will not spawn again: it has spawned once and its CanRespawn is 0\n",
                    rPoint->GetName(), rName);
        }
        return;
    }

    // Everything up to here only reads data. The enemy is made only past this point.
    EntityManager *rEntities = EntityManager::Fetch();
    DataLibrary *rLibrary = DataLibrary::Fetch();
    if(!rEntities || !rLibrary) return;
    // The data list may change under a constructor script; keep private copies.
    char *nName = nullptr;
    char *nScript = nullptr;
    ResetString(&nName, rName);
    ResetString(&nScript, rScript);
    Enemy *nEnemy = new Enemy(nName);
    nEnemy->SetSpawnPointCoordinates(tX, tY);
    nEnemy->SetPositionAutoCenter(tX, tY, 0.0f);
    nEnemy->SetSpawnPointId(pTrigger->GetID());
    // The entity manager owns the enemy from here and frees it through DeleteRootObject.
    rEntities->RegisterEntity(nName, nEnemy, DeleteRootObject);
    // The ID is taken before the constructor runs, since the constructor script may destroy the
    // enemy. It is looked up again afterwards rather than trusting the pointer.
    const int32_t tEnemyID = nEnemy->GetID();
    if(!Enemy::RunConstructor(nEnemy, nScript, 0, nullptr))
    {
        const char *rMadeAt = static_cast<EnemySpawnTrigger *>(pTrigger)->mMadeAt;
        char tAsker[640];
        // Example: a point named P made at "map.lua:12" gives "SpawnManager: P, made at
        // map.lua:12". A point without a place gives just "SpawnManager: P".
        snprintf(tAsker, sizeof(tAsker), "SpawnManager: %s%s%s", pTrigger->GetName(), rMadeAt ? ", made at " : "",
                 rMadeAt ? rMadeAt : "");
        Enemy::ReportConstructorNotLoaded(tAsker, nName, nScript);
    }
    // Called whether or not the constructor loaded.
    rLibrary->PopActiveEntity();
    SetDataNumber(rData, "HasSpawned", 1.0f);
    Enemy *rStill = Enemy::FindLive(tEnemyID);
    // The enemy is placed again after its constructor, which may have changed it, and only if it
    // still exists.
    if(rStill) rStill->SetPositionAutoCenter(tX, tY, 0.0f);
    free(nName);
    free(nScript);
}
