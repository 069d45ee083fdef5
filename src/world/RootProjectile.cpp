/*
 * Implements the base projectile: an entity whose hitbox is its owner position plus four offsets.
 * It is moved each tick by its speeds, flagged for removal when it strays from the view, driven by
 * a logic script or a native routine, and tested against the player and other projectiles. Update
 * runs a fixed order: age, move, offscreen rule, logic, then hit sweeps through the
 * EntityManager's target lists, with block, impact and buster-target hooks run as scripts that
 * have the projectile active. Changes to the box go through NoteShapeChange first, which keeps the
 * manager's point index right for obstacle projectiles. A projectile owned by an enemy takes its
 * hit shapes from the owner's puppet polygons instead of its own box.
 */
#include "world/RootProjectile.h"

#include <GL/gl.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>

#include "actors/Enemy.h"
#include "actors/EnemyAppearance.h"
#include "actors/EnemyHitbox.h"
#include "actors/PlayerPony.h"
#include "core/Geometry.h"
#include "core/LuaManager.h"
#include "core/NamedLinkedList.h"
#include "core/OptionsManager.h"
#include "core/Utilities.h"
#include "core/data/DataLibrary.h"
#include "core/render/Bitmap.h"
#include "core/render/CorvelAnimation.h"
#include "core/render/Drawing.h"
#include "skeleton/CorvelPuppet.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/ClipQueries.h"
#include "world/EntityManager.h"
#include "world/FlameProjectile.h"
#include "world/LevelCollision.h"
#include "world/MapManager.h"

int32_t xProjectileLastHitPlayer = 0;

namespace
{
    // Only the four corners are tested: a hit means at least one corner of the box lies inside the
    // polygon.
    bool CornerOfBoxInPolygon(const Hitbox &pBox, PolygonArrays pPolygon)
    {
        const float cXs[4] = {pBox.mLft, pBox.mRgt, pBox.mRgt, pBox.mLft};
        const float cYs[4] = {pBox.mTop, pBox.mTop, pBox.mBot, pBox.mBot};
        for(int32_t i = 0; i < 4; i++)
        {
            if(PointInPolygonArrays(cXs[i], cYs[i], pPolygon.mCount, pPolygon.rX, pPolygon.rY)) return true;
        }
        return false;
    }

    bool IsEntityAlive(int32_t pID)
    {
        EntityManager *rManager = EntityManager::Fetch();
        return rManager && rManager->FindByID(pID);
    }
}

CorvelAnimation *LookUpAnimation(const char *pPath)
{
    DataLibrary *rLibrary = DataLibrary::Fetch();
    // Returns null for a null path, a missing library or entry, or an entry that is not a
    // CorvelAnimation.
    if(!pPath || !rLibrary) return nullptr;
    RootObject *rObject = (RootObject *)rLibrary->GetEntryOfKind(pPath, DL_KIND_ROOTOBJECT);
    if(!rObject || rObject->GetType() != TYPE_CORVELANIMATION) return nullptr;
    return dynamic_cast<CorvelAnimation *>(rObject);
}

// Platforms stay, since a same-map reload does not rebuild them and the path before a boss
// door would be gone for the rest of the visit.
void DestroyAllProjectiles()
{
    EntityManager *rManager = EntityManager::Fetch();
    if(!rManager) return;
    NamedLinkedList *rList = rManager->GetEntityList();
    for(void *rData = rList->PushIterator(); rData; rData = rList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        int32_t tType = rEntity->GetType();
        // Only flags the projectiles. The entity manager's update walk destroys each one after its
        // own update.
        if(IsProjectileType(tType) && tType != TYPE_MOVINGCONTAINER) rEntity->SetDestruct(1);
    }
}

// --- Construction ---------------------------------------------------------------------------

RootProjectile::RootProjectile() : mFrameHolder(this, ReleaseFrame)
{
    mType = TYPE_ROOTPROJECTILE;
    mIgnoreDamage = 0;
    mTicksAlive = 0;
    mSelfMoving = 0;
    rNativeLogic = nullptr;
    mLogicScript = nullptr;
    mIsObstacle = 0;
    mImmuneToInterception = 0;
    mWeaponFlagA = 0;
    mPiercing = 0;
    mDamage = 0;
    mDamageCounter = 0;
    mWeaponFlagC = 0;
    mInvincibleTimerFlag = 0;
    mInvincibleTimerTicks = 0;
    mIsBuster = 0;
    mBusterBlocker = 0;
    mBusterTarget = 0;
    mBusterTargetScript = nullptr;
    mTargetFlags = 0;
    mHitOnce = 0;
    mHitList = new NamedLinkedList(0);
    mIsReflecting = 0;
    // By default projectiles fly through level geometry; Move only collides once this is cleared.
    mIgnoreClips = 1;
    mBlockOffscreen = 0;
    mOffsetLft = mOffsetTop = mOffsetRgt = mOffsetBot = 0.0f;
    mOffsetUnusedA = mOffsetUnusedB = 0.0f;
    mHitbox = Hitbox();
    // -1 means no puppet polygon has been hit yet.
    mPolygonIndex = -1;
    mOwnerEnemyPresent = 0;
    mOwnerEnemyID = 0;
    mOwnerPresent = 0;
    mOwnerID = 0;
    mImpactScript = nullptr;
    mBlockScript = nullptr;
    mDestructScript = nullptr;
    mResetScript = nullptr;
    mSpeedX = mSpeedY = mSpeedZ = 0.0f;
    mFlipFlag = 0;
    mAnimationTimer = 0;
    mRotation = 0.0f;
    mShowUnderlay = 0;
    mUnderlayColour.Set(0.0f, 0.0f, 0.0f, 1.0f);
    rNativeRender = nullptr;
    rFrameCallback = nullptr;
    mDrawOffsetX = mDrawOffsetY = 0.0f;
    mAnimationPath = nullptr;
    mIgnoreNoAnimationError = 0;
    rFrame = nullptr;
    mRenderScript = nullptr;
}

// An enemy's box tells its owner that it is going, so the enemy never keeps a freed box.
RootProjectile::~RootProjectile()
{
    if(mOwnerID != 0) Enemy::OwnedProjectileGone(mOwnerID, this);
    delete mHitList;
    free(mLogicScript);
    free(mRenderScript);
    free(mBlockScript);
    free(mImpactScript);
    free(mBusterTargetScript);
    free(mDestructScript);
    free(mResetScript);
    free(mAnimationPath);
}

// --- Geometry -------------------------------------------------------------------------------

void RootProjectile::GetPosition(float &sX, float &sY, float &sZ)
{
    sX = mHitbox.mOwnerX;
    sY = mHitbox.mOwnerY;
    sZ = mHitbox.mOwnerZ;
}

bool RootProjectile::IsSideBlocked(int32_t pSide)
{
    ClipWorld tWorld = MapManager::CurrentClipWorld();
    // Sides are numbered 0 left, 1 up, 2 right, 3 down. Any other number counts as not blocked.
    if(pSide == 0) return IsBlockedLeft(tWorld, mHitbox);
    if(pSide == 1) return IsBlockedUp(tWorld, mHitbox);
    if(pSide == 2) return IsBlockedRight(tWorld, mHitbox);
    if(pSide == 3) return IsBlockedDown(tWorld, mHitbox);
    return false;
}

bool RootProjectile::ContainsPoint(int32_t pX, int32_t pY)
{
    if(!mIsObstacle) return false;
    // Right and bottom edges are excluded by the minus one. Example: a box from x 10 to 20 holds
    // integer x 10 through 19.
    return pX >= mHitbox.mLft && pX <= mHitbox.mRgt - 1.0f && pY >= mHitbox.mTop && pY <= mHitbox.mBot - 1.0f;
}

SolidReach RootProjectile::GetSolidReach(IntRect &sBox)
{
    // Only obstacles are solid, matching ContainsPoint, so the point index never holds a passable
    // projectile.
    return mIsObstacle ? HitboxReach(sBox) : SOLID_REACH_NONE;
}

SolidReach RootProjectile::HitboxReach(IntRect &sBox) const
{
    // The same spans as ContainsPoint, so the index and the point test agree on which points the
    // box covers.
    return BoxHoldingFloatSpans(mHitbox.mLft, mHitbox.mRgt - 1.0f, mHitbox.mTop, mHitbox.mBot - 1.0f, sBox)
               ? SOLID_REACH_BOX
               : SOLID_REACH_NONE;
}

Hitbox *RootProjectile::GetHitboxPtr()
{
    // The caller may change the box through the returned pointer, so the change is noted before
    // handing it out.
    EntityManager::NoteShapeChange(this);
    return &mHitbox;
}

void RootProjectile::SetObstacle(uint8_t pFlag)
{
    EntityManager::NoteShapeChange(this);
    mIsObstacle = pFlag;
}

void RootProjectile::SetPosition(float pX, float pY)
{
    mHitbox.mOwnerX = pX;
    mHitbox.mOwnerY = pY;
    // The box is rebuilt from the new owner position and the stored offsets.
    UpdateHitbox();
}

void RootProjectile::SetDimensions(float pLft, float pTop, float pRgt, float pBot)
{
    mOffsetLft = pLft;
    mOffsetTop = pTop;
    mOffsetRgt = pRgt;
    mOffsetBot = pBot;
    UpdateHitbox();
}

void RootProjectile::UpdateHitbox()
{
    EntityManager::NoteShapeChange(this);
    mHitbox.mLft = mHitbox.mOwnerX + mOffsetLft;
    mHitbox.mTop = mHitbox.mOwnerY + mOffsetTop;
    // Example: owner (100, 50) with offsets -8, -8, 8, 8 gives a box from 92 to 108 across and 42
    // to 58 down.
    mHitbox.mRgt = mHitbox.mOwnerX + mOffsetRgt;
    mHitbox.mBot = mHitbox.mOwnerY + mOffsetBot;
}

void RootProjectile::GetSpeeds(float &sX, float &sY, float &sZ) const
{
    sX = mSpeedX;
    sY = mSpeedY;
    sZ = mSpeedZ;
}

void RootProjectile::Move(float pDX, float pDY, float pDZ)
{
    EntityManager::NoteShapeChange(this);
    // The clip-free path ignores pDZ.
    if(mIgnoreClips)
    {
        mHitbox.ShiftX(pDX);
        mHitbox.ShiftY(pDY);
        return;
    }
    MoveWithCollision(MapManager::CurrentClipWorld(), pDX, pDY, pDZ, mHitbox);
}

void RootProjectile::MoveBySpeeds()
{
    Move(mSpeedX, mSpeedY, 0.0f);
}

void RootProjectile::WallCrawl(int32_t pSteps)
{
    EntityManager::NoteShapeChange(this);
    ::WallCrawl(MapManager::CurrentClipWorld(), pSteps, mHitbox);
    // Rebuilds the box from the owner position and offsets after the crawl.
    UpdateHitbox();
}

// --- Flags and scripts ----------------------------------------------------------------------

// The target list selects projectiles by these flags: a change that could put this one in it
// or take it out has it built afresh.
void RootProjectile::SetTargetFlags(uint8_t pFlags)
{
    if(pFlags == mTargetFlags) return;
    EntityManager *rManager = EntityManager::Fetch();
    // The union of old and new flags is dropped, so a cached list for either flag is rebuilt.
    // Example: going from 1 to 2 drops for 3, which covers both the player list and the enemies
    // list.
    if(rManager) rManager->DropTargetListFor((uint8_t)(mTargetFlags | pFlags));
    mTargetFlags = pFlags;
}

void RootProjectile::SetLogicScript(const char *pPath)
{
    // Old script and native routines are cleared first, so each call leaves exactly one logic
    // source, or none for a null path.
    ResetString(&mLogicScript, nullptr);
    rNativeLogic = nullptr;
    rNativeRender = nullptr;
    if(!pPath) return;
    const ProjectileOverride *rOverride = FindProjectileOverride(pPath);
    // A registered override replaces the script path with native logic and render routines; the
    // path itself is not stored.
    if(rOverride)
    {
        rNativeLogic = rOverride->rLogic;
        rNativeRender = rOverride->rRender;
        return;
    }
    ResetString(&mLogicScript, pPath);
}

void RootProjectile::SetRenderScript(const char *pPath)
{
    ResetString(&mRenderScript, pPath);
}

void RootProjectile::SetBlockScript(const char *pPath)
{
    ResetString(&mBlockScript, pPath);
}

void RootProjectile::SetImpactScript(const char *pPath)
{
    ResetString(&mImpactScript, pPath);
}

void RootProjectile::SetDestructScript(const char *pPath)
{
    ResetString(&mDestructScript, pPath);
}

void RootProjectile::SetResetScript(const char *pPath)
{
    ResetString(&mResetScript, pPath);
}

void RootProjectile::SetBusterTarget(uint8_t pFlag, const char *pPath)
{
    mBusterTarget = pFlag;
    ResetString(&mBusterTargetScript, pPath);
}

void RootProjectile::SetInvincibleTimer(uint8_t pFlag, int32_t pTicks)
{
    mInvincibleTimerFlag = pFlag;
    mInvincibleTimerTicks = pTicks;
}

void RootProjectile::SetOwnerID(int32_t pID)
{
    mOwnerID = pID;
    // An ID of 0 means no owner.
    mOwnerPresent = pID != 0 ? 1 : 0;
}

void RootProjectile::SetOwnerEnemy(RootEntity *pEnemy)
{
    mOwnerEnemyPresent = pEnemy ? 1 : 0;
    mOwnerEnemyID = pEnemy ? pEnemy->GetID() : 0;
}

void RootProjectile::NotifyOwnerEnemy()
{
    // Looks the owner up by mOwnerID, not mOwnerEnemyID, and does nothing when that enemy no
    // longer lives.
    Enemy *rOwner = mOwnerPresent ? Enemy::FindLive(mOwnerID) : nullptr;
    if(rOwner) rOwner->SetHitPlayer();
}

void RootProjectile::SetUnderlay(float pR, float pG, float pB)
{
    mShowUnderlay = 1;
    mUnderlayColour.Set(pR, pG, pB, 1.0f);
}

void RootProjectile::SetAnimationDrawingOffsets(float pX, float pY)
{
    mDrawOffsetX = pX;
    mDrawOffsetY = pY;
}

void RootProjectile::GetAnimationDrawingOffsets(float &sX, float &sY) const
{
    sX = mDrawOffsetX;
    sY = mDrawOffsetY;
}

void RootProjectile::SetAnimationLibraryPath(const char *pPath)
{
    ResetString(&mAnimationPath, pPath);
}

void RootProjectile::ReleaseFrame(void *pProjectile, void *pObject)
{
    RootProjectile *rProjectile = (RootProjectile *)pProjectile;
    // Only clears rFrame when the released object is the frame currently shown; an earlier,
    // replaced frame leaves it untouched.
    if(rProjectile->rFrame == pObject) rProjectile->rFrame = nullptr;
}

void RootProjectile::SetFrame(const char *pAnimationPath, int32_t pFrame, float pXOffset, float pYOffset)
{
    if(!pAnimationPath) return;
    CorvelAnimation *rAnimation = LookUpAnimation(pAnimationPath);
    if(!rAnimation)
    {
        // A missing animation keeps the previous frame and offsets.
        fprintf(stderr, "RootProject:  SetFrame - Error, no Animation %s\n", pAnimationPath);
        return;
    }
    rFrame = mFrameHolder.Hold(rAnimation->GetFrame(pFrame));
    mDrawOffsetX = pXOffset;
    mDrawOffsetY = pYOffset;
}

Bitmap *RootProjectile::GetProjectileAnimationFrame()
{
    CorvelAnimation *rAnimation = LookUpAnimation(mAnimationPath);
    if(!rAnimation)
    {
        // When not suppressed, the error is printed on every call that finds no animation.
        if(!mIgnoreNoAnimationError)
        {
            fprintf(stderr, "RootProjectile::GetProjectileAnimationFrame: Error, no Animation matched the library path %s.\n",
                    mAnimationPath ? mAnimationPath : "(null)");
        }
        return nullptr;
    }
    // The frame is chosen by mAnimationTimer, which Render advances once per draw.
    return rAnimation->GetFrameAtTick(mAnimationTimer);
}

// --- Hits -----------------------------------------------------------------------------------

void RootProjectile::AddHitRecord(int32_t pID)
{
    // IDs are stored as pointer values under the same name. Adding an ID twice gives two entries.
    mHitList->AddElement("X", (void *)(intptr_t)pID);
}

bool RootProjectile::IsInHitList(int32_t pID) const
{
    for(void *rData = mHitList->PushIterator(); rData; rData = mHitList->IterateNext())
    {
        if((int32_t)(intptr_t)rData == pID)
        {
            // Leaving the walk early pops the iterator; a walk that runs to its end does not need
            // to.
            mHitList->PopIterator();
            return true;
        }
    }
    return false;
}

// With an owner enemy the puppet's polygons decide; until its puppet has been drawn seven
// times the polygons have no settled pose and neither block nor are hit.
static bool OwnerPuppetSettled(Enemy *pEnemy)
{
    return pEnemy && pEnemy->GetAppearance()->GetPuppetRenderCount() >= 7;
}

bool RootProjectile::IsBusterBlocker()
{
    if(mOwnerEnemyPresent)
    {
        Enemy *rEnemy = Enemy::FindLive(mOwnerEnemyID);
        // The puppet slot tested is the one the last successful HitTestHitbox recorded; -1 means
        // none, and then nothing blocks.
        if(!OwnerPuppetSettled(rEnemy) || mPolygonIndex == -1) return false;
        CorvelPuppet *rPuppet = rEnemy->GetAppearance()->GetPuppet();
        return rPuppet && rPuppet->GetDrawnSlotBlocksBuster(mPolygonIndex);
    }
    return mBusterBlocker != 0;
}

bool RootProjectile::HitTestHitbox(Hitbox pOther)
{
    if(mOwnerEnemyPresent)
    {
        Enemy *rEnemy = Enemy::FindLive(mOwnerEnemyID);
        if(!OwnerPuppetSettled(rEnemy)) return false;
        EnemyHitbox *rHitboxes = rEnemy->GetEnemyHitbox();
        const EnemyPuppetPolygon *rPolygons = rHitboxes->GetPuppetHitboxes();
        for(int32_t i = 0; i < rHitboxes->GetPuppetHitboxCount(); i++)
        {
            PolygonArrays tShape;
            tShape.mCount = rPolygons[i].mCount;
            tShape.rX = rPolygons[i].mX;
            tShape.rY = rPolygons[i].mY;
            if(CornerOfBoxInPolygon(pOther, tShape))
            {
                // Records the first polygon hit, which IsBusterBlocker reads later.
                mPolygonIndex = i;
                return true;
            }
        }
        return false;
    }
    return HitboxesOverlap(pOther, mHitbox);
}

bool RootProjectile::HitTestPolygon(PolygonArrays pPolygon)
{
    return CornerOfBoxInPolygon(mHitbox, pPolygon);
}

// --- Hooks ----------------------------------------------------------------------------------

void RootProjectile::RunHookScript(const char *pPath, int32_t pCode)
{
    // The hook code goes to the script as its one number argument, with this projectile as the
    // active object.
    RunScriptAsActive(this, pPath, SCRIPT_ARGS_NUMBER, (double)pCode);
}

void RootProjectile::OnDestroy()
{
    RunHookScript(mDestructScript, PROJECTILE_HOOK_DESTRUCT);
}

void RootProjectile::Reset()
{
    RunHookScript(mResetScript, PROJECTILE_HOOK_RESET);
}

void RootProjectile::RunBlockScript()
{
    RunHookScript(mBlockScript, PROJECTILE_HOOK_BLOCK);
}

void RootProjectile::RunImpactScript()
{
    RunHookScript(mImpactScript, PROJECTILE_HOOK_IMPACT);
}

void RootProjectile::RunBusterTargetScript()
{
    // The target is flagged for destruction before its hook runs.
    mDestruct = 1;
    RunHookScript(mBusterTargetScript, PROJECTILE_HOOK_BUSTERTARGET);
}

void RootProjectile::RunLogic()
{
    // A script takes precedence over native logic.
    if(mLogicScript) RunHookScript(mLogicScript, PROJECTILE_HOOK_LOGIC);
    else if(rNativeLogic) rNativeLogic(this);
    // Rebuilt after the logic, which may have changed the owner position or offsets.
    UpdateHitbox();
}

// Base projectiles do nothing to the projectiles they touch.
void RootProjectile::InterceptProjectile(RootProjectile *)
{
}

// --- Update ---------------------------------------------------------------------------------

// Both tests read the position shifted so the box's top-left sits on it. The shift is
// computed on a copy rather than applied to the stored position, which would drift by
// rounding each tick. A buster shot goes as soon as that shifted box leaves the view.
void RootProjectile::ApplyOffscreenRule()
{
    Camera *rCamera = CameraManager::ActiveCamera();
    if(!rCamera) return;
    // Example: owner x 100 with left offset -8 gives tX 108, so the shifted box's left edge sits
    // at 100.
    const float tX = mHitbox.mOwnerX - mOffsetLft;
    const float tY = mHitbox.mOwnerY - mOffsetTop;
    if(mIsBuster)
    {
        Hitbox tShifted = mHitbox;
        tShifted.mOwnerX = tX;
        tShifted.mOwnerY = tY;
        tShifted.mLft = tX + mOffsetLft;
        tShifted.mTop = tY + mOffsetTop;
        tShifted.mRgt = tX + mOffsetRgt;
        tShifted.mBot = tY + mOffsetBot;
        if(!rCamera->IsRectVisible(tShifted)) mDestruct = 1;
        return;
    }
    Hitbox tFrame = rCamera->GetFrame();
    // Other projectiles go only once that point lies beyond the camera frame by more than
    // PROJECTILE_OFFSCREEN_MARGIN on any side.
    if(tX < tFrame.mLft - PROJECTILE_OFFSCREEN_MARGIN || tX > tFrame.mRgt + PROJECTILE_OFFSCREEN_MARGIN ||
       tY < tFrame.mTop - PROJECTILE_OFFSCREEN_MARGIN || tY > tFrame.mBot + PROJECTILE_OFFSCREEN_MARGIN)
    {
        mDestruct = 1;
    }
}

// Hooks run from here may destroy other projectiles, so a projectile taken from a sweep is
// looked up again before it is used after a script has run.
void RootProjectile::RunHitSweeps()
{
    EntityManager *rManager = EntityManager::Fetch();
    if(!rManager) return;

    if(mIsBuster)
    {
        // A buster shot sweeps the projectiles that target the player, and the first one that
        // blocks it runs this shot's block hook.
        NamedLinkedList *nHits = rManager->FindProjectileHitA(PROJECTILE_TARGET_PLAYER, mHitbox);
        for(void *rData = nHits->PushIterator(); rData; rData = nHits->IterateNext())
        {
            RootProjectile *rBlocker = (RootProjectile *)rData;
            if(!rBlocker->IsBusterBlocker()) continue;
            rBlocker->SetPolygonIndex(-1);
            // The iterator is popped before the hook runs and the walk stops after it, so no hook
            // runs while the list is being iterated.
            nHits->PopIterator();
            // The block hook may ask which enemy stopped the shot; null for a free blocker.
            Enemy *rPrevious = xEnemyStruck;
            xEnemyStruck = Enemy::FindLive(rBlocker->GetOwnerID());
            RunBlockScript();
            // Restored afterwards, so a block hook that ends up inside another one leaves the
            // outer value intact.
            xEnemyStruck = rPrevious;
            break;
        }
        delete nHits;
    }
    else if(mBusterTarget)
    {
        NamedLinkedList *nHits = rManager->FindProjectileHitA(PROJECTILE_TARGET_ENEMIES, mHitbox);
        for(void *rData = nHits->PushIterator(); rData; rData = nHits->IterateNext())
        {
            RootProjectile *rShot = (RootProjectile *)rData;
            if(!rShot->IsBuster()) continue;
            nHits->PopIterator();
            // ID and piercing are read before the hook, which may destroy the shot. A non-piercing
            // shot runs its impact hook only if it still exists.
            int32_t tShotID = rShot->GetID();
            uint8_t tPiercing = rShot->IsPiercing();
            RunBusterTargetScript();
            if(!tPiercing && IsEntityAlive(tShotID)) rShot->RunImpactScript();
            break;
        }
        delete nHits;
    }
    else
    {
        PlayerPony *rPlayer = rManager->GetPlayer();
        if(rPlayer)
        {
            Hitbox tPlayerBox = Hitbox();
            static_cast<RootEntity *>(rPlayer)->GetHitbox(tPlayerBox);
            // Any other projectile runs its impact hook while its box overlaps the player's.
            if(HitboxesOverlap(mHitbox, tPlayerBox)) RunImpactScript();
        }
    }

    if(mImmuneToInterception) return;
    NamedLinkedList *nHits = rManager->FindProjectileHitA(PROJECTILE_TARGET_ALL, mHitbox);
    for(void *rData = nHits->PushIterator(); rData; rData = nHits->IterateNext())
    {
        // Every projectile is tested here whatever its target flags, and the projectile never
        // intercepts itself.
        if(rData != this) InterceptProjectile((RootProjectile *)rData);
    }
    delete nHits;
}

void RootProjectile::Update()
{
    mTicksAlive++;
    if(!mSelfMoving) MoveBySpeeds();
    // The offscreen rule only sets a flag: logic and sweeps still run this tick.
    if(!mBlockOffscreen) ApplyOffscreenRule();
    RunLogic();
    RunHitSweeps();
}

// --- Drawing --------------------------------------------------------------------------------

void RootProjectile::Render()
{
    OptionsManager *rOptions = OptionsManager::Get();
    bool tShow = rOptions && rOptions->GetBool("ShowHitboxes");
    float tOffsetX = 0.0f;
    float tOffsetY = 0.0f;
    Bitmap *rImage = nullptr;

    // Exactly one image source is used per draw, in this order: native render, frame callback,
    // animation path, render script.
    if(rNativeRender)
    {
        rNativeRender(this);
        // A native renderer is expected to set rFrame, for example through SetFrame. Its offsets
        // are truncated to whole units.
        rImage = rFrame;
        tOffsetX = (float)TruncateCoordinate(mDrawOffsetX);
        tOffsetY = (float)TruncateCoordinate(mDrawOffsetY);
    }
    else if(rFrameCallback)
    {
        int32_t tX = 0;
        int32_t tY = 0;
        rImage = rFrameCallback(this, tX, tY);
        tOffsetX = (float)tX;
        tOffsetY = (float)tY;
    }
    else if(mAnimationPath)
    {
        rImage = GetProjectileAnimationFrame();
        mAnimationTimer++;
        tOffsetX = mDrawOffsetX;
        tOffsetY = mDrawOffsetY;
    }
    else if(mRenderScript)
    {
        // Cleared first so that a render script which sets no frame draws nothing instead of the
        // previous frame.
        rFrame = nullptr;
        RunHookScript(mRenderScript, PROJECTILE_HOOK_RENDER);
        rImage = rFrame;
        tOffsetX = mDrawOffsetX;
        tOffsetY = mDrawOffsetY;
    }

    // Nothing is drawn, and no translate is applied, when there is no image, no debug outline and
    // no underlay.
    if(!rImage && !tShow && !mShowUnderlay) return;
    float tZ = (mDepth != ROOTENTITY_NO_DEPTH) ? mDepth : 0.0f;
    float tLft = mHitbox.mLft;
    float tTop = mHitbox.mTop;
    float tWidth = (float)TruncateCoordinate(mHitbox.mRgt - mHitbox.mLft);
    float tHeight = (float)TruncateCoordinate(mHitbox.mBot - mHitbox.mTop);
    // Every draw below is relative to the box's top-left, at the entity's depth or 0 when it has
    // none.
    glTranslatef(tLft, tTop, tZ);

    if(rImage)
    {
        glColor4f(1.0f, 1.0f, 1.0f, 1.0f);
        glEnable(GL_TEXTURE_2D);
        float tHalfW = (float)TruncateCoordinate(tWidth / 2.0f);
        float tHalfH = (float)TruncateCoordinate(tHeight / 2.0f);
        // Rotation turns about the box's centre, not its top-left.
        if(mRotation != 0.0f)
        {
            glTranslatef(tHalfW, tHalfH, 0.0f);
            glRotatef(mRotation, 0.0f, 0.0f, 1.0f);
            glTranslatef(-tHalfW, -tHalfH, 0.0f);
        }
        glTranslatef(tOffsetX, tOffsetY, 0.0f);
        rImage->Draw(0, 0, mFlipFlag);
        glTranslatef(-tOffsetX, -tOffsetY, 0.0f);
        // The rotation is undone by its inverse rather than a matrix pop, so the underlay and
        // outline are drawn unrotated.
        if(mRotation != 0.0f)
        {
            glTranslatef(tHalfW, tHalfH, 0.0f);
            glRotatef(-mRotation, 0.0f, 0.0f, 1.0f);
            glTranslatef(-tHalfW, -tHalfH, 0.0f);
        }
    }

    if(mShowUnderlay)
    {
        // The underlay fills a box the size of the hitbox, shifted by the same draw offsets as the
        // image.
        glTranslatef(tOffsetX, tOffsetY, 0.0f);
        DrawRectFilled(0.0f, 0.0f, tWidth, tHeight, mUnderlayColour);
        glTranslatef(-tOffsetX, -tOffsetY, 0.0f);
    }

    // The debug outline is drawn at the box itself, without the draw offsets.
    if(tShow) RenderHitboxRect(0.0f, 0.0f, tWidth, tHeight);

    // Undoes the first translate, returning the matrix to where the caller left it.
    glTranslatef(-tLft, -tTop, -tZ);
}
