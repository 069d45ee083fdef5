/*
 * Keeps every world entity in one named list, a set of named special lists (ladders, checkpoints,
 * particles and others) and a solid index of entity shapes. It also keeps a projectile target list
 * that is cached by flag. Update, render and hook walks wrap each entity's call in
 * PushRunning/PopRunning. An entity destroyed while its own hook is on that stack is parked until
 * the hook returns, and the solid index settles only when the outermost hook ends. A removal
 * counter lets a walk tell cheaply whether a hook took away the entity it stands on. The target
 * list is rebuilt only on demand, and is dropped whenever a projectile its flag selects arrives or
 * leaves.
 */
#include "world/EntityManager.h"

#include <GL/gl.h>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <strings.h>

#include "actors/PlayerPony.h"
#include "core/Application.h"
#include "core/DebugPrint.h"
#include "core/OptionsManager.h"
#include "core/data/DataLibrary.h"
#include "core/render/GLState.h"
#include "interface/CorvelPacket.h"
#include "interface/SocketManager.h"
#include "world/Camera.h"
#include "world/CameraManager.h"
#include "world/Door.h"
#include "world/LevelCollision.h"
#include "world/Particle.h"
#include "world/RootEntity.h"
#include "world/RootProjectile.h"
#include "world/RootSprite.h"
#include "world/SolidIndex.h"

namespace
{
    // The lists CreateSpecialLists makes, in this order; cSpecialListCount below must stay equal
    // to this array's length.
    const char *const cSpecialListNames[] = {LADDER_LIST_NAME, CHECKPOINT_LIST_NAME, PARTICLE_LIST_NAME,
                                             DAMAGE_ZONE_LIST_NAME, SLIP_LIST_NAME, PUSH_LIST_NAME, SLIDE_LIST_NAME};
    const int32_t cSpecialListCount = 7;

    // Given with each sub-list to mSpecialLists, so that container can free the lists it holds.
    void DeleteSpecialList(void *pList)
    {
        delete (NamedLinkedList *)pList;
    }

    // The flags by which the projectile-target list selects an entity; none for what is not a
    // projectile.
    uint8_t TargetFlagsOf(RootEntity *pEntity)
    {
        // The cast below is made only after the type check has shown the entity is a projectile.
        if(!IsProjectileType(pEntity->GetType())) return PROJECTILE_TARGET_NONE;
        return static_cast<RootProjectile *>(pEntity)->GetTargetFlags();
    }
}

// The special sub-lists are not made here; until CreateSpecialLists runs, GetSpecialList gives
// null and RegisterSpecialObject reports the missing list.
EntityManager::EntityManager()
{
    mPlayer = nullptr;
    mLastID = 0;
    mEntityList = new NamedLinkedList(1);
    mTargetFlag = PROJECTILE_TARGET_NONE;
    mTargetList = new NamedLinkedList(0);
    mSpecialLists = new NamedLinkedList(1);
    mLastEnemyCount = 0;
    mUpdating = 0;
    mRemovalCount = 0;
    mRunningDepth = 0;
    mParked = new NamedLinkedList(1);
    mSolids = new SolidIndex();
}

EntityManager::~EntityManager()
{
    // Entities go first: their destructors may still look the player up.
    ClearEntities();
    // The player's entry carries DeletePlayerEntry, which does nothing, so the manager frees the
    // player itself.
    delete mPlayer;
    delete mEntityList;
    delete mTargetList;
    delete mSpecialLists;
    delete mParked;
    delete mSolids;
}

EntityManager *EntityManager::Fetch()
{
    return GetApplication()->mEntityManager;
}

// Does nothing on purpose: ClearEntities and Update recognise the player's entry by this deleter,
// and the manager keeps ownership of mPlayer.
void EntityManager::DeletePlayerEntry(void *)
{
}

void EntityManager::CreatePlayer()
{
    // A second call keeps the existing player.
    if(mPlayer) return;
    mPlayer = new PlayerPony();
    mEntityList->AddElementWithDeleter("Player", mPlayer, DeletePlayerEntry);
    mSolids->Add(mPlayer);
}

// --- Registration ---------------------------------------------------------------------------

void EntityManager::RegisterEntity(const char *pName, RootEntity *pEntity, DeleteFunctionPtr pDeleter)
{
    // A null name or entity is dropped without a message.
    if(!pName || !pEntity) return;
    mEntityList->AddElementWithDeleter(pName, pEntity, pDeleter);
    mSolids->Add(pEntity);
    // Holds the ID of the most recent registration, not the highest ID seen.
    mLastID = pEntity->GetID();
}

void EntityManager::RegisterEntity(const char *pName, RootEntity *pEntity)
{
    RegisterEntity(pName, pEntity, DeleteNothing);
}

void EntityManager::RegisterProjectile(const char *pKindName, RootProjectile *pProjectile, DeleteFunctionPtr pDeleter)
{
    if(!pKindName || !pProjectile) return;
    char tName[EM_PROJECTILE_NAME_MAX + 1];
    // Kind "Spark" with ID 42 gives "PROJ|Spark|42". CountProjectilesNamed counts entries under
    // the prefix "PROJ|Spark". snprintf cuts anything past EM_PROJECTILE_NAME_MAX.
    snprintf(tName, sizeof(tName), "PROJ|%s|%i", pKindName, pProjectile->GetID());
    RegisterEntity(tName, pProjectile, pDeleter);
    // The new projectile may belong in the cached target list, so that list goes if its flag
    // selects this projectile.
    DropTargetListFor(pProjectile->GetTargetFlags());
}

void EntityManager::RemoveEntity(RootEntity *pEntity)
{
    if(!pEntity) return;
    // Only detaches the entity; the caller keeps the entity and is responsible for freeing it.
    if(mEntityList->SetCursorToData(pEntity))
    {
        mEntityList->DetachAtCursor();
        mRemovalCount++;
        mSolids->Remove(pEntity);
    }
    // Runs even when the entity was not listed.
    DropTargetListFor(TargetFlagsOf(pEntity));
}

void EntityManager::ClearEntities()
{
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        CursorToEntity(rEntity);
        // The player's entry stays listed; everything else is destroyed.
        if(mEntityList->GetCursorNode()->rDeleter == DeletePlayerEntry) continue;
        DestroyEntity(rEntity);
    }
    // Every projectile is gone, so the cached target list is emptied.
    BuildTargetList(PROJECTILE_TARGET_NONE);
}

void EntityManager::RunOnEach(void (RootEntity::*pHook)())
{
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        // Each hook runs inside the running bracket, so an entity that destroys itself from the
        // hook is parked rather than freed under its own call.
        PushRunning(rEntity);
        (rEntity->*pHook)();
        PopRunning();
    }
}

void EntityManager::ResetAll()
{
    RunOnEach(&RootEntity::Reset);
}

void EntityManager::ResetDoorsAhead()
{
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        // These calls run outside the running bracket; Door::ResetAhead is called directly.
        if(rEntity->GetType() == TYPE_DOOR) static_cast<Door *>(rEntity)->ResetAhead();
    }
}

// --- Destruction ----------------------------------------------------------------------------

bool EntityManager::IsRunning(RootEntity *pEntity)
{
    // Frames past EM_RUNNING_MAX are counted but not stored, so an entity running that deep is not
    // found here.
    for(int32_t i = 0; i < mRunningDepth && i < EM_RUNNING_MAX; i++)
    {
        if(rRunning[i] == pEntity) return true;
    }
    return false;
}

void EntityManager::PushRunning(RootEntity *pEntity)
{
    // Flags the entity in the solid index before its hook can move or reshape it; PopRunning
    // settles the index later.
    mSolids->MarkLooseIfFiled(pEntity);
    if(mRunningDepth < EM_RUNNING_MAX) rRunning[mRunningDepth] = pEntity;
    // The depth counts past the stored limit so that each PopRunning still matches its push.
    mRunningDepth++;
}

void EntityManager::PopRunning()
{
    if(mRunningDepth > 0) mRunningDepth--;
    // Parked entities are checked on every pop, and each one is freed once none of its hooks is
    // still on the stack.
    if(mParked->GetCount() > 0) FlushParked();
    // The index settles only when the outermost hook has returned, not after each nested one.
    if(mRunningDepth == 0) mSolids->Settle();
}

void EntityManager::FlushParked()
{
    for(void *rData = mParked->PushIterator(); rData; rData = mParked->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        // Still on the call stack; it stays parked until a later pop.
        if(IsRunning(rEntity)) continue;
        DataLibrary *rLibrary = DataLibrary::Fetch();
        if(rLibrary) rLibrary->ForgetObject(rEntity);
        // Removing the entry, rather than detaching it, ends the entity with the deleter it was
        // parked with.
        mParked->RemoveElementByData(rEntity);
    }
}

// The walks that destroy entities stand on the one they destroy: taking its entry from there,
// not by a search from the head, keeps clearing a map from growing with the square of its
// entities.
bool EntityManager::CursorToEntity(RootEntity *pEntity)
{
    // Fast path: the node the current walk stands on.
    if(mEntityList->SetCursorToIteration() && mEntityList->GetCursorNode()->rData == pEntity) return true;
    // Otherwise the list is searched from its head.
    return mEntityList->SetCursorToData(pEntity);
}

// Unlinks first, then destroys, so nothing the deleter runs can reach the entry. An entity
// whose hook is on the call stack waits in the parked list until that hook returns.
void EntityManager::DestroyEntity(RootEntity *pEntity)
{
    // An entity that is not listed is ignored, so destroying it a second time does nothing.
    if(!CursorToEntity(pEntity)) return;
    // The deleter is read before DetachAtCursor, because the node is gone after that call.
    DeleteFunctionPtr rDeleter = mEntityList->GetCursorNode()->rDeleter;
    mEntityList->DetachAtCursor();
    mRemovalCount++;
    mSolids->Remove(pEntity);
    DropTargetListFor(TargetFlagsOf(pEntity));

    if(IsRunning(pEntity))
    {
        // The parked entry keeps the same deleter, so FlushParked frees the entity the same way
        // this method would.
        mParked->AddElementWithDeleter("Parked", pEntity, rDeleter);
        return;
    }
    DataLibrary *rLibrary = DataLibrary::Fetch();
    if(rLibrary) rLibrary->ForgetObject(pEntity);
    if(rDeleter) rDeleter(pEntity);
    else free(pEntity);
}

bool EntityManager::StillListed(RootEntity *pEntity, int32_t pRemovalsBefore)
{
    // With no removal since the snapshot, the entity must still be listed and no search is needed.
    // For example, snapshot 5 and count 6 leads to a ContainsData search.
    if(mRemovalCount == pRemovalsBefore) return true;
    return mEntityList->ContainsData(pEntity);
}

void EntityManager::WipeProjectiles()
{
    // The target list is dropped first, because projectiles in it are about to be freed.
    BuildTargetList(PROJECTILE_TARGET_NONE);
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        if(!IsProjectileType(rEntity->GetType())) continue;
        RootProjectile *rProjectile = static_cast<RootProjectile *>(rEntity);
        // Enemies hold their contact and hitbox boxes by pointer; those go with their enemy.
        if(rProjectile->IsBuster() || rProjectile->GetOwnerID() != 0) continue;
        DestroyEntity(rEntity);
    }
}

// --- Lookups --------------------------------------------------------------------------------

RootEntity *EntityManager::GetEntity(const char *pName)
{
    if(!pName) return nullptr;
    // "This" is matched without regard to case. It names DataLibrary's active object, and
    // dynamic_cast gives null when that object is not an entity.
    if(!strcasecmp(pName, "This"))
    {
        DataLibrary *rLibrary = DataLibrary::Fetch();
        if(!rLibrary) return nullptr;
        return dynamic_cast<RootEntity *>(rLibrary->GetActiveObject());
    }
    return (RootEntity *)mEntityList->GetElementByName(pName);
}

RootEntity *EntityManager::FindByName(const char *pPrefix)
{
    // Matches on a name prefix, giving the first entry that matches.
    return (RootEntity *)mEntityList->GetElementByPartialName(pPrefix);
}

RootEntity *EntityManager::FindByID(int32_t pID)
{
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        if(((RootEntity *)rData)->GetID() == pID)
        {
            // A walk left early pops the iterator it pushed, as AnyLadderTopIn also does; walks
            // that run to the end make no such call.
            mEntityList->PopIterator();
            return (RootEntity *)rData;
        }
    }
    return nullptr;
}

NamedLinkedList *EntityManager::GetSpecialList(const char *pName)
{
    if(!pName) return nullptr;
    return (NamedLinkedList *)mSpecialLists->GetElementByName(pName);
}

// Static form for callers that hold no manager.
NamedLinkedList *EntityManager::FetchSpecialList(const char *pName)
{
    EntityManager *rManager = Fetch();
    return rManager ? rManager->GetSpecialList(pName) : nullptr;
}

NamedLinkedList *EntityManager::ListByType(int32_t pType)
{
    return ListByTypeRange(pType, pType);
}

NamedLinkedList *EntityManager::ListByTypeRange(int32_t pMin, int32_t pMax)
{
    // The caller must delete the new list. Its entries name and point at the same entities, so
    // only the list itself should be freed.
    NamedLinkedList *nList = new NamedLinkedList(0);
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        int32_t tType = ((RootEntity *)rData)->GetType();
        // Both ends of the range are included; ListByType passes one value as both.
        if(tType >= pMin && tType <= pMax) nList->AddElement(mEntityList->GetIteratorName(), rData);
    }
    return nList;
}

int32_t EntityManager::CountProjectilesNamed(const char *pKindName)
{
    // A null kind gives -1, so it can be told apart from a count of 0.
    if(!pKindName) return -1;
    char tPrefix[EM_PROJECTILE_NAME_MAX + 1];
    snprintf(tPrefix, sizeof(tPrefix), "PROJ|%s", pKindName);
    size_t tLength = strlen(tPrefix);

    int32_t tCount = 0;
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        if(!strncmp(mEntityList->GetIteratorName(), tPrefix, tLength)) tCount++;
    }
    return tCount;
}

void EntityManager::NoteShapeChange(RootEntity *pEntity)
{
    EntityManager *rManager = Fetch();
    if(rManager) rManager->mSolids->MarkLoose(pEntity);
}

bool EntityManager::IsPointInsideAny(int32_t pX, int32_t pY)
{
    if(mSolids->AnyContains(pX, pY)) return true;
    // The point becomes a one-pixel rect: (10, 20) gives {10, 20, 10, 20}. Ladder tops count only
    // while LadderTopsSolid is set.
    IntRect tPoint = {pX, pY, pX, pY};
    return LadderTopsSolid && AnyLadderTopIn(tPoint);
}

bool EntityManager::IsAnyPointInside(IntRect pBox)
{
    if(mSolids->AnyContainsInBox(pBox)) return true;
    return LadderTopsSolid && AnyLadderTopIn(pBox);
}

bool EntityManager::AnyLadderTopIn(const IntRect &pBox)
{
    NamedLinkedList *rLadders = GetSpecialList(LADDER_LIST_NAME);
    if(!rLadders) return false;
    for(void *rData = rLadders->PushIterator(); rData; rData = rLadders->IterateNext())
    {
        RootEntity *rLadder = (RootEntity *)rData;
        if(rLadder->HasHitbox() && EntityHoldsPointIn(rLadder, pBox))
        {
            rLadders->PopIterator();
            return true;
        }
    }
    return false;
}

float EntityManager::GetDistanceBetweenEntities(RootEntity *pA, RootEntity *pB)
{
    if(!pA || !pB)
    {
        fprintf(stderr, "EntityManager::GetDistanceBetweenEntities:  Failed, one of the entities %p/%p is invalid\n",
                (void *)pA, (void *)pB);
        // A missing entity reads as 10000 away rather than as an error value.
        return 10000.0f;
    }
    float tXA, tYA, tZA, tXB, tYB, tZB;
    pA->GetPosition(tXA, tYA, tZA);
    pB->GetPosition(tXB, tYB, tZB);
    // PointDistance takes both X values, then both Y values; Z plays no part.
    return PointDistance(tXA, tXB, tYA, tYB);
}

float EntityManager::GetDistanceBetweenEntities(const char *pA, const char *pB)
{
    return GetDistanceBetweenEntities(GetEntity(pA), GetEntity(pB));
}

float EntityManager::GetAngleBetweenEntities(RootEntity *pA, RootEntity *pB)
{
    // 361 lies outside anything the formula below gives (-90 to 270), so callers can tell a
    // missing entity apart.
    if(!pA || !pB) return 361.0f;
    float tXA, tYA, tZA, tXB, tYB, tZB;
    pA->GetPosition(tXA, tYA, tZA);
    pB->GetPosition(tXB, tYB, tZB);
    // 57.29578 turns radians into degrees, and the +90 shifts zero. B directly to the right of A
    // gives 0 + 90 = 90, and B at a smaller Y straight above gives -90 + 90 = 0.
    return atan2f(tYB - tYA, tXB - tXA) * 57.29578f + 90.0f;
}

float EntityManager::GetAngleBetweenEntities(const char *pA, const char *pB)
{
    return GetAngleBetweenEntities(GetEntity(pA), GetEntity(pB));
}

// --- Special lists --------------------------------------------------------------------------

void EntityManager::CreateSpecialLists()
{
    for(int32_t i = 0; i < cSpecialListCount; i++)
    {
        // Each sub-list is owned by mSpecialLists through DeleteSpecialList.
        mSpecialLists->AddElementWithDeleter(cSpecialListNames[i], new NamedLinkedList(1), DeleteSpecialList);
    }
}

void EntityManager::ResetSpecialLists()
{
    // The player points into these lists (its checkpoint and ladder).
    if(mPlayer) mPlayer->ForgetSpecialObjects();
    // The player's pointers are cleared first, so none is left pointing into a list this frees.
    mSpecialLists->Clear();
    CreateSpecialLists();
}

void EntityManager::RegisterSpecialObject(const char *pListName, const char *pEntryName, void *pObject,
                                          DeleteFunctionPtr pDeleter)
{
    // A null list name, entry name or object is ignored.
    if(!pListName || !pEntryName || !pObject) return;
    NamedLinkedList *rList = GetSpecialList(pListName);
    if(!rList)
    {
        Debug::ForcePrint("EM::RegisterSpecialObject:  Error, no sub-list %s\n", pListName);
        return;
    }
    rList->AddElementWithDeleter(pEntryName, pObject, pDeleter);
}

void EntityManager::RegisterSpecialObject(const char *pListName, const char *pEntryName, void *pObject)
{
    RegisterSpecialObject(pListName, pEntryName, pObject, DeleteNothing);
}

void EntityManager::RemoveSpecialAtCursor(NamedLinkedList *pList, bool pDestroy)
{
    // The player holds her checkpoint and ladder by pointer; she must not keep one that goes.
    if(mPlayer) mPlayer->ForgetSpecialObject(pList->GetCursorNode()->rData);
    // pDestroy picks between removing the entry and only detaching it, which leaves the object to
    // its holder.
    if(pDestroy) pList->RemoveAtCursor();
    else pList->DetachAtCursor();
}

void EntityManager::RemoveSpecialObject(const char *pListName, const char *pEntryName)
{
    if(!pListName || !pEntryName) return;
    NamedLinkedList *rList = GetSpecialList(pListName);
    if(!rList) return;
    for(void *rData = rList->SetCursorToHead(); rData; rData = rList->CursorNext())
    {
        if(strcmp(rList->GetCursorName(), pEntryName)) continue;
        RemoveSpecialAtCursor(rList, true);
        return;
    }
}

void EntityManager::RemoveSpecialObjectByID(const char *pListName, int32_t pID)
{
    // The particle list is never searched by ID, and a null list name is ignored.
    if(!pListName || !strcmp(pListName, PARTICLE_LIST_NAME)) return;
    NamedLinkedList *rList = GetSpecialList(pListName);
    if(!rList) return;
    for(void *rData = rList->SetCursorToHead(); rData; rData = rList->CursorNext())
    {
        if(((RootObject *)rData)->GetID() != pID) continue;
        RemoveSpecialAtCursor(rList, true);
        return;
    }
}

// Detaches without destroying from every special list. The walk does not stop at the first match.
void EntityManager::DetachFromSpecialLists(void *pObject)
{
    if(!pObject) return;
    for(void *rData = mSpecialLists->PushIterator(); rData; rData = mSpecialLists->IterateNext())
    {
        NamedLinkedList *rList = (NamedLinkedList *)rData;
        for(void *rEntry = rList->SetCursorToHead(); rEntry; rEntry = rList->CursorNext())
        {
            if(rEntry == pObject) RemoveSpecialAtCursor(rList, false);
        }
    }
}

void EntityManager::DumpSpecialLists()
{
    for(void *rData = mSpecialLists->PushIterator(); rData; rData = mSpecialLists->IterateNext())
    {
        // Debug output: one line per special list with its entry count.
        fprintf(stderr, "Special list %s has %d contents\n", mSpecialLists->GetIteratorName(),
                ((NamedLinkedList *)rData)->GetCount());
    }
}

// --- Projectile target list -----------------------------------------------------------------

void EntityManager::BuildTargetList(uint8_t pFlag)
{
    Debug::PushPrint(0, "[Entities] Construct Projectile List %i\n", pFlag);
    if(pFlag == PROJECTILE_TARGET_NONE)
    {
        mTargetFlag = PROJECTILE_TARGET_NONE;
        mTargetList->Clear();
        Debug::PopPrint("[Entities] Done list, passed PROJECTILE_TARGET_NONE\n");
        return;
    }
    // Same flag as the cached list: it is reused as it is.
    if(pFlag == mTargetFlag)
    {
        Debug::PopPrint("[Entities] Done list, passed same flag as before.\n");
        return;
    }

    mTargetList->Clear();
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        // Entities marked for destruction and anything that is not a projectile stay out.
        if(rEntity->GetDestruct() || !IsProjectileType(rEntity->GetType())) continue;
        RootProjectile *rProjectile = static_cast<RootProjectile *>(rEntity);
        Debug::Print("%s is a projectile, flag is %i\n", mEntityList->GetIteratorName(), rProjectile->GetTargetFlags());
        // A projectile is selected by any shared bit: flag 0b011 takes a projectile with flags
        // 0b010.
        if(pFlag & rProjectile->GetTargetFlags()) mTargetList->AddElement("X", rProjectile);
    }
    // The flag is stored only after the list matches it.
    mTargetFlag = pFlag;
    Debug::PopPrint("[Entities] Done constructing list, has %i entries.\n", mTargetList->GetCount());
}

// Only a projectile that the list's flag selects could be in the list or belong in it; any
// other leaves the list as a rebuild would make it. Rebuilding walks every entity, and with
// each enemy's shots coming and going in a tick, rebuilds for those alone would make a tick
// cost the square of the enemies.
void EntityManager::DropTargetListFor(uint8_t pTargetFlags)
{
    // With list flag 0b01, a projectile with flags 0b10 leaves the list alone, while one with 0b11
    // drops it.
    if(mTargetFlag & pTargetFlags) BuildTargetList(PROJECTILE_TARGET_NONE);
}

int32_t EntityManager::GetTargetListCount() const
{
    return mTargetList->GetCount();
}

NamedLinkedList *EntityManager::CollectProjectileHits(uint8_t pFlag, const Hitbox *pHitbox, const PolygonArrays *pPolygon)
{
    // May rebuild the target list. The caller owns the returned list, but not the projectiles in
    // it.
    BuildTargetList(pFlag);
    NamedLinkedList *nHits = new NamedLinkedList(0);
    for(void *rData = mTargetList->PushIterator(); rData; rData = mTargetList->IterateNext())
    {
        RootProjectile *rProjectile = (RootProjectile *)rData;
        if(rProjectile->GetDestruct()) continue;
        // A hitbox wins when both are given; with a null hitbox, pPolygon must point at a polygon.
        bool tHit = pHitbox ? rProjectile->HitTestHitbox(*pHitbox) : rProjectile->HitTestPolygon(*pPolygon);
        if(tHit) nHits->AddElement("X", rProjectile);
    }
    return nHits;
}

NamedLinkedList *EntityManager::FindProjectileHitA(uint8_t pFlag, Hitbox pHitbox)
{
    // Both wrappers pass the address of their own by-value copy, which lives until the call
    // returns.
    return CollectProjectileHits(pFlag, &pHitbox, nullptr);
}

NamedLinkedList *EntityManager::FindProjectileHitB(uint8_t pFlag, PolygonArrays pPolygon)
{
    return CollectProjectileHits(pFlag, nullptr, &pPolygon);
}

// --- Per tick -------------------------------------------------------------------------------

// The music tool hears the number of live enemies once per tick while the world runs.
static void ReportEnemiesToTool(int32_t pCount)
{
    SocketManager *rSockets = SocketManager::Fetch();
    if(!rSockets || !rSockets->HasLink(SocketManager::cToolLinkName)) return;
    CorvelPacket tPacket;
    BuildEnemiesPacket(&tPacket, pCount);
    rSockets->SendPacket(SocketManager::cToolLinkName, &tPacket);
}

void EntityManager::Update()
{
    // Guards against re-entry, such as a hook that calls Update from within Update.
    if(mUpdating)
    {
        fputs("EntityManager::Update warning, called during its own update. Ignored.\n", stderr);
        return;
    }
    mUpdating = 1;
    Debug::PushPrintTag("Debug_EntityManager", "[Entity Manager] Update Begin\n");
    Debug::Print("Size of list in Entity Manager %i\n", mEntityList->GetCount());

    int32_t tEnemies = 0;
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        Debug::Print("Updating %p %i %s %d- ", rData, rEntity->GetType(), mEntityList->GetIteratorName(), rEntity->GetID());

        // Snapshot taken so StillListed can skip a search when nothing was removed during the
        // update.
        int32_t tRemovals = mRemovalCount;
        PushRunning(rEntity);
        rEntity->UpdateIfEnabled();
        PopRunning();
        Debug::Print("Done\n");
        // The entity's own update may have destroyed it; it must not be touched after that.
        if(!StillListed(rEntity, tRemovals)) continue;

        if(!rEntity->GetDestruct())
        {
            // Only enemies that are still listed and not marked for destruction are counted.
            if(rEntity->GetType() == TYPE_ENEMY) tEnemies++;
            continue;
        }

        // The player's entry never leaves the list; a script asking it to only clears the flag.
        CursorToEntity(rEntity);
        if(mEntityList->GetCursorNode()->rDeleter == DeletePlayerEntry)
        {
            // The player's entry never leaves the list; a request to destroy it only clears the
            // flag.
            rEntity->SetDestruct(0);
            continue;
        }
        // The target list is dropped before OnDestroy, since this projectile is leaving.
        DropTargetListFor(TargetFlagsOf(rEntity));
        tRemovals = mRemovalCount;
        PushRunning(rEntity);
        rEntity->OnDestroy();
        PopRunning();
        // OnDestroy may already have destroyed the entity itself; in that case it is not destroyed
        // again.
        if(StillListed(rEntity, tRemovals)) DestroyEntity(rEntity);
    }
    // Stores the enemy count for this tick before reporting it.
    mLastEnemyCount = tEnemies;
    ReportEnemiesToTool(tEnemies);
    // Particles update after every entity has run.
    UpdateParticles(GetSpecialList(PARTICLE_LIST_NAME));

    Debug::PopPrint("[Entity Manager] Update Complete\n");
    mUpdating = 0;
}

void EntityManager::AddParticle(Particle *pParticle)
{
    RegisterSpecialObject(PARTICLE_LIST_NAME, "X", pParticle, Particle::DeleteThis);
}

void EntityManager::RunTickAlways()
{
    RunOnEach(&RootEntity::TickAlways);
}

void EntityManager::ApplyActiveCamera()
{
    Camera *rCamera = CameraManager::ActiveCamera();
    if(!rCamera) return;
    // The scale is applied before the camera transform, so the transform works in scaled space.
    glScalef(rCamera->GetScale(), rCamera->GetScale(), rCamera->GetScale());
    rCamera->ApplyTransform();
}

void EntityManager::RenderAboveOverlay()
{
    glPushMatrix();
    ApplyActiveCamera();
    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        // Only sprite types whose over-overlay flag is set are drawn here.
        if(rEntity->GetType() < TYPE_ROOTSPRITE || rEntity->GetType() > TYPE_SPRITE_LAST) continue;
        if(!static_cast<RootSprite *>(rEntity)->IsOverOverlay()) continue;
        PushRunning(rEntity);
        rEntity->Render();
        PopRunning();
    }
    glPopMatrix();
}

void EntityManager::RenderDebugCubes()
{
    RunOnEach(&RootEntity::RenderDebugCube);
}

void EntityManager::Render()
{
    Debug::PushPrintTag("Debug_EntityManagerRender", "[Entity Manager] Render Begin\n");
    GLState::PushAll();
    GLState::BlendByAlphaDroppingClear();
    ApplyActiveCamera();
    // Particles are drawn first, under the same camera, so entities appear over them.
    RenderParticles(GetSpecialList(PARTICLE_LIST_NAME));

    for(void *rData = mEntityList->PushIterator(); rData; rData = mEntityList->IterateNext())
    {
        RootEntity *rEntity = (RootEntity *)rData;
        Debug::Print("Rendering %p %i %s - ", rData, rEntity->GetType(), mEntityList->GetIteratorName());
        PushRunning(rEntity);
        rEntity->Render();
        PopRunning();
        Debug::Print("Done\n");
    }
    Debug::PopPrint("[Entity Manager] Render Complete\n");

    OptionsManager *rOptions = OptionsManager::Get();
    NamedLinkedList *rLadders = GetSpecialList(LADDER_LIST_NAME);
    // Ladder hitboxes are drawn only with the ShowHitboxes option, outside the running bracket.
    if(rOptions && rOptions->GetBool("ShowHitboxes") && rLadders)
    {
        for(void *rData = rLadders->PushIterator(); rData; rData = rLadders->IterateNext())
        {
            ((RootEntity *)rData)->Render();
        }
    }
    // Restores the GL state pushed at the start, including the blend mode.
    GLState::PopAll();
}
