/*
 * Keeps the level's enemy spawn points in one named list that owns them, plus a table of enemy
 * presets that turns a preset name into a constructor script path and a square box size. Points
 * come either from spawn records through AutoSpawn, which names them by record index and fills
 * their data from a preset, or from scripts through AddSpawnPoint. Update drives each point once a
 * tick. A Clear asked for while that loop runs is only flagged, and is carried out after the loop
 * ends. The report methods write to stderr why a point will never spawn: a missing data entry, a
 * box with no area, a constructor script that cannot be found, or a place no camera view comes
 * near.
 */
#include "world/SpawnManager.h"

#include <GL/gl.h>
#include <cstdio>
#include <cstring>

#include "core/Application.h"
#include "core/DataList.h"
#include "core/LuaManager.h"
#include "core/NamedLinkedList.h"
#include "core/OptionsManager.h"
#include "core/data/DataLibrary.h"
#include "core/data/LumpRecords.h"
#include "world/Camera.h"
#include "world/EntityManager.h"
#include "world/ProxyTrigger.h"

namespace
{
    // A script may hold a spawn point as its active object; the library lets go of it first.
    void DeleteSpawnPoint(void *pPoint)
    {
        // The library is told to forget the point before the delete, so it keeps no pointer to the
        // freed point.
        DataLibrary *rLibrary = DataLibrary::Fetch();
        if(rLibrary) rLibrary->ForgetObject(pPoint);
        delete (RootEntity *)pPoint;
    }

    // One preset row: the preset's name, its folder under Data/Scripts/Enemies, and the side of
    // its square spawn box.
    struct PresetRow
    {
        const char *mName;
        const char *mFolder;
        float mSize;
    };

    // Row i fills the manager's preset i, and the array size ties the row count to
    // ENEMY_PRESET_COUNT. Name and folder differ for some rows: Flamingo's scripts live in
    // FlamingoBot, and the stalactite bases sit one folder deeper.
    const PresetRow cPresetRows[ENEMY_PRESET_COUNT] = {
        {"AnglerPony", "AnglerPony", 81.0f},
        {"BadgerTank", "BadgerTank", 48.0f},
        {"Butterfly", "Butterfly", 10.0f},
        {"Buzzshot", "Buzzshot", 26.0f},
        {"Dusterbot", "Dusterbot", 37.0f},
        {"Flamingo", "FlamingoBot", 45.0f},
        {"Jellyfish", "Jellyfish", 23.0f},
        {"Sentinel", "Sentinel", 22.0f},
        {"SquirrelBomber", "SquirrelBomber", 36.0f},
        {"Terrorsprite", "Terrorsprite", 25.0f},
        {"Unibot", "Unibot", 52.0f},
        {"Tick", "Tick", 31.0f},
        {"Wasp", "Wasp", 57.0f},
        {"DrillJumper", "DrillJumper", 26.0f},
        {"Killbot", "Killbot", 62.0f},
        {"Dragonfly", "Dragonfly", 62.0f},
        {"Earthbot", "Earthbot", 57.0f},
        {"WheelBot", "WheelBot", 62.0f},
        {"Electrishrimp", "Electrishrimp", 62.0f},
        {"GreatBlight", "GreatBlight", 62.0f},
        {"Enemy8", "Enemy8", 62.0f},
        {"StalactiteBaseA", "StalactiteBases/StalactiteBaseA", 62.0f},
        {"StalactiteBaseB", "StalactiteBases/StalactiteBaseB", 62.0f},
        {"DuoShooter", "DuoShooter", 62.0f},
        {"Hummingbird", "Hummingbird", 32.0f},
        {"Springer", "Springer", 48.0f},
        {"Bat", "Bat", 40.0f},
        {"Axepony", "Axepony", 47.0f},
        {"FlyingSquirrel", "FlyingSquirrel", 32.0f},
        {"EquiTerra", "EquiTerra", 55.0f},
    };
}

SpawnManager::SpawnManager()
{
    mSpawnPoints = new NamedLinkedList(1);
    mUpdating = 0;
    mClearPending = 0;
    // Zeroed presets have empty names, which FindPreset skips until Build fills them.
    memset(mPresets, 0, sizeof(mPresets));
}

SpawnManager::~SpawnManager()
{
    delete mSpawnPoints;
}

SpawnManager *SpawnManager::Get()
{
    return GetApplication()->mSpawnManager;
}

// Copies each table row into the manager's presets. For the Flamingo row the path becomes
// Data/Scripts/Enemies/FlamingoBot/CConstructor.lua and the box is 45 by 45. snprintf cuts text
// that is too long to fit the field.
void EnemyPresets::Build(SpawnManager *pManager)
{
    if(!pManager) return;
    for(int32_t i = 0; i < ENEMY_PRESET_COUNT; i++)
    {
        EnemyPreset &rPreset = pManager->mPresets[i];
        snprintf(rPreset.mName, sizeof(rPreset.mName), "%s", cPresetRows[i].mName);
        snprintf(rPreset.mConstructorPath, sizeof(rPreset.mConstructorPath), "Data/Scripts/Enemies/%s/CConstructor.lua",
                 cPresetRows[i].mFolder);
        rPreset.mWidth = cPresetRows[i].mSize;
        rPreset.mHeight = cPresetRows[i].mSize;
    }
}

// Reads the static table, so it can answer before Build has run. The match is exact and
// case-sensitive.
bool EnemyPresets::IsKnown(const char *pName)
{
    if(!pName) return false;
    for(const PresetRow &rRow : cPresetRows)
    {
        if(!strcmp(rRow.mName, pName)) return true;
    }
    return false;
}

void EnemyPresets::DescribeUnknown(const char *pName, char *sOut, size_t pSize)
{
    // Does nothing without a buffer. A null name is printed as (null).
    if(!sOut || pSize < 1) return;
    snprintf(sOut, pSize,
             "%s, which is not one of the engine's enemy presets (the names are case-sensitive; tools/MAPS.md lists "
             "those with scripts)",
             pName ? pName : "(null)");
}

// Linear search by exact name. Presets whose name is still empty never match.
const EnemyPreset *SpawnManager::FindPreset(const char *pName) const
{
    if(!pName) return nullptr;
    for(int32_t i = 0; i < ENEMY_PRESET_COUNT; i++)
    {
        if(mPresets[i].mName[0] && !strcmp(mPresets[i].mName, pName)) return &mPresets[i];
    }
    return nullptr;
}

const EnemyPreset *SpawnManager::GetPreset(int32_t pIndex) const
{
    // An index out of range gives null. An index in range may still give a blank preset if Build
    // has not run.
    if(pIndex < 0 || pIndex >= ENEMY_PRESET_COUNT) return nullptr;
    return &mPresets[pIndex];
}

void SpawnManager::AddSpawnPoint(EnemySpawnTrigger *pPoint)
{
    if(!pPoint) return;
    // The point's current name becomes its key, so the name must be set before adding.
    // DeleteSpawnPoint is handed over as the point's deleter.
    mSpawnPoints->AddElementWithDeleter(pPoint->GetName(), pPoint, DeleteSpawnPoint);
}

// Fails, without touching the point, when any argument is null or the preset is unknown. Otherwise
// it writes the five entries the spawn check needs and sets the box from the position. For
// example, a Butterfly at (100, 40) gets the box 100, 40, 110, 50, and CanRespawn is always 1.
bool SpawnManager::ConfigureFromPreset(const char *pPresetName, EnemySpawnTrigger *pPoint, const char *pSpawnName, float pX, float pY)
{
    if(!pPresetName || !pPoint || !pSpawnName) return false;
    const EnemyPreset *rPreset = FindPreset(pPresetName);
    if(!rPreset) return false;
    DataList *rData = pPoint->GetData();
    SetDataString(rData, "EnemyName", pSpawnName);
    SetDataString(rData, "PathToConstructorScript", rPreset->mConstructorPath);
    SetDataNumber(rData, "SpawnPositionX", pX);
    SetDataNumber(rData, "SpawnPositionY", pY);
    SetDataNumber(rData, "CanRespawn", 1.0f);
    pPoint->SetRect(pX, pY, pX + rPreset->mWidth, pY + rPreset->mHeight);
    return true;
}

// The spawn point of record i: "AutoSpawn" and two digits, distinct for the first 100.
static void AutoSpawnName(int32_t pIndex, char *sName, size_t pSize)
{
    // Only the last two digits are used: index 7 gives AutoSpawn07, and index 123 gives
    // AutoSpawn23, the same as index 23.
    snprintf(sName, pSize, "AutoSpawn%c%c", (char)('0' + (pIndex / 10) % 10), (char)('0' + pIndex % 10));
}

void SpawnManager::AutoSpawn(int32_t pCount, const SpawnRecord *pRecords)
{
    // Nothing is made for a count below one or for null records.
    if(pCount < 1 || !pRecords) return;
    for(int32_t i = 0; i < pCount; i++)
    {
        char tName[16];
        AutoSpawnName(i, tName, sizeof(tName));
        EnemySpawnTrigger *nPoint = new EnemySpawnTrigger();
        nPoint->SetName(tName);
        char tPreset[LUMP_SPAWN_NAME_MAX + 1];
        snprintf(tPreset, sizeof(tPreset), "%s", pRecords[i].mName);
        // On success the point is marked as made from a spawn record, which ClearRecordPoints and
        // the script report test, and is then handed to the list. On failure (an unknown preset)
        // it is reported and deleted here, since the list never took it.
        if(ConfigureFromPreset(tPreset, nPoint, tName, (float)pRecords[i].mX, (float)pRecords[i].mY))
        {
            nPoint->SetFromSpawnRecord();
            AddSpawnPoint(nPoint);
            continue;
        }
        fprintf(stderr, "SpawnManager: Error processing %s to %s\n", tPreset, tName);
        delete nPoint;
    }
}

// When no view of the level comes near enough to the box to set its spawn point off, says so,
// naming the point and what it makes (pWhat).
static void ReportOutOfReach(const char *pPoint, const char *pWhat, const ZoneRect &pBox, float pLevelW, float pLevelH)
{
    if(SpawnBandCanReach(pBox, pLevelW, pLevelH, (float)CAMERA_VIEW_WIDTH, (float)CAMERA_VIEW_HEIGHT)) return;
    fprintf(stderr,
            "SpawnManager: %s (%s at %.0f, %.0f) will never spawn: in a %.0f by %.0f map no view comes within %i units of "
            "it from outside; move it toward an edge the view scrolls to, or make the map larger\n",
            pPoint, pWhat, pBox.mLft, pBox.mTop, pLevelW, pLevelH, SPAWN_BAND_FAR);
}

void SpawnManager::ReportUnreachableRecords(int32_t pCount, const SpawnRecord *pRecords, float pLevelW, float pLevelH) const
{
    // The !(x > 0) form also turns away NaN sizes. Records with an unknown preset are skipped,
    // since AutoSpawn already reports them.
    if(pCount < 1 || !pRecords || !(pLevelW > 0.0f) || !(pLevelH > 0.0f)) return;
    for(int32_t i = 0; i < pCount; i++)
    {
        char tPreset[LUMP_SPAWN_NAME_MAX + 1];
        snprintf(tPreset, sizeof(tPreset), "%s", pRecords[i].mName);
        const EnemyPreset *rPreset = FindPreset(tPreset);
        if(!rPreset) continue;
        // The box is built as ConfigureFromPreset sets it and the name as AutoSpawn gives it, so
        // the report names the point that record makes.
        ZoneRect tBox = {};
        tBox.mLft = (float)pRecords[i].mX;
        tBox.mTop = (float)pRecords[i].mY;
        tBox.mRgt = tBox.mLft + rPreset->mWidth;
        tBox.mBot = tBox.mTop + rPreset->mHeight;
        char tName[16];
        AutoSpawnName(i, tName, sizeof(tName));
        ReportOutOfReach(tName, tPreset, tBox, pLevelW, pLevelH);
    }
}

namespace
{
    // A data entry's name, and whether it must be text (true) or a number (false).
    struct SpawnEntry
    {
        const char *mName;
        bool mIsText;
    };

    // What a spawn point must hold before it spawns anything (the check and the spawn read them).
    const SpawnEntry cNeededEntries[] = {
        {"EnemyName", true},       {"PathToConstructorScript", true}, {"SpawnPositionX", false},
        {"SpawnPositionY", false}, {"CanRespawn", false},
    };

    // The first needed entry the data lacks, or holds as the other kind; null when none.
    const SpawnEntry *MissingEntry(DataList *pData)
    {
        // Entries are checked in table order, so only the first gap is named. A point that holds
        // only EnemyName reports PathToConstructorScript.
        for(const SpawnEntry &rEntry : cNeededEntries)
        {
            float tNumber = 0.0f;
            bool tHeld = rEntry.mIsText ? ReadDataString(pData, rEntry.mName) != nullptr : ReadDataNumber(pData, rEntry.mName, tNumber);
            if(!tHeld) return &rEntry;
        }
        return nullptr;
    }
}

// A misspelled constructor path shows only when the point spawns, as a loading error naming
// the file; the script's place is named now, while the author is at it.
static void ReportMissingConstructor(EnemySpawnTrigger *pPoint, const char *pEnemy)
{
    // Quiet when the entry is absent, or when the path is found either as a file or in the Lua
    // manager's script pack.
    const char *rPath = ReadDataString(pPoint->GetData(), "PathToConstructorScript");
    LuaManager *rLua = LuaManager::Fetch();
    if(!rPath || LuaManager::FileExists(rPath) || (rLua && rLua->FindScriptPackEntry(rPath))) return;
    fprintf(stderr,
            "SpawnManager_AddSpawn: %s: %s (%s)'s PathToConstructorScript %s does not exist, so the enemy it spawns has "
            "nothing to set it up; check the path, its folder's name above all\n",
            pPoint->GetMadeAt() ? pPoint->GetMadeAt() : "(no script)", pPoint->GetName(), pEnemy, rPath);
}

// Only points added by scripts are checked; record points are covered by ReportUnreachableRecords.
// The constructor check runs only when no entry is missing. After it, each point gets at most one
// of three reports, tried in order: missing entry, box with no area, out of reach. Reach is tested
// only when both level sizes are positive.
void SpawnManager::ReportScriptPointsThatNeverSpawn(float pLevelW, float pLevelH) const
{
    for(void *rData = mSpawnPoints->PushIterator(); rData; rData = mSpawnPoints->IterateNext())
    {
        EnemySpawnTrigger *rPoint = (EnemySpawnTrigger *)rData;
        if(rPoint->IsFromSpawnRecord()) continue;
        const char *rEnemy = ReadDataString(rPoint->GetData(), "EnemyName");
        if(!rEnemy) rEnemy = "no EnemyName";
        const SpawnEntry *rMissing = MissingEntry(rPoint->GetData());
        if(!rMissing) ReportMissingConstructor(rPoint, rEnemy);
        const ZoneRect tBox = rPoint->GetRect();
        if(rMissing)
        {
            fprintf(stderr, "SpawnManager: %s (%s) spawns nothing until it has the %s entry \"%s\"\n", rPoint->GetName(),
                    rEnemy, rMissing->mIsText ? "text" : "number", rMissing->mName);
        }
        else if(!(tBox.mRgt > tBox.mLft) || !(tBox.mBot > tBox.mTop))
        {
            fprintf(stderr,
                    "SpawnManager: %s (%s) will never spawn: its rectangle (%g, %g, %g, %g) has no area; "
                    "\"Hitbox\" sets its left, top, right and bottom\n",
                    rPoint->GetName(), rEnemy, tBox.mLft, tBox.mTop, tBox.mRgt, tBox.mBot);
        }
        else if(pLevelW > 0.0f && pLevelH > 0.0f)
        {
            ReportOutOfReach(rPoint->GetName(), rEnemy, tBox, pLevelW, pLevelH);
        }
    }
}

void SpawnManager::ClearRecordPoints()
{
    // Walks with the list cursor, not the iterator, so RemoveAtCursor can drop record points
    // during the walk. Script points stay in the list.
    for(void *rData = mSpawnPoints->SetCursorToHead(); rData; rData = mSpawnPoints->CursorNext())
    {
        if(((EnemySpawnTrigger *)rData)->IsFromSpawnRecord()) mSpawnPoints->RemoveAtCursor();
    }
}

void SpawnManager::RearmAll()
{
    // Calls Rearm on every point, record and script points alike.
    for(void *rData = mSpawnPoints->PushIterator(); rData; rData = mSpawnPoints->IterateNext())
    {
        ((EnemySpawnTrigger *)rData)->Rearm();
    }
}

void SpawnManager::Clear()
{
    // Emptying the list inside Update's loop would free the point being updated under the
    // iterator. So the clear is only flagged, and Update runs it once the loop ends.
    if(mUpdating)
    {
        mClearPending = 1;
        return;
    }
    mSpawnPoints->Clear();
}

RootEntity *SpawnManager::FindById(int32_t pID)
{
    for(void *rData = mSpawnPoints->PushIterator(); rData; rData = mSpawnPoints->IterateNext())
    {
        if(((RootEntity *)rData)->GetID() == pID)
        {
            // The early return must pop the iterator pushed above, as Update does when it breaks.
            mSpawnPoints->PopIterator();
            return (RootEntity *)rData;
        }
    }
    return nullptr;
}

int32_t SpawnManager::GetSpawnPointCount() const
{
    return mSpawnPoints->GetCount();
}

void SpawnManager::Update()
{
    // Marks the loop as running, so a Clear called from a point's update is deferred.
    mUpdating = 1;
    for(void *rData = mSpawnPoints->PushIterator(); rData; rData = mSpawnPoints->IterateNext())
    {
        ((RootEntity *)rData)->UpdateIfEnabled();
        // A point's update asked for a clear. The walk stops at once and pops its iterator, and
        // the remaining points are not updated this tick.
        if(mClearPending)
        {
            mSpawnPoints->PopIterator();
            break;
        }
    }
    mUpdating = 0;
    // The deferred clear runs only now, when no iterator is open on the list.
    if(mClearPending)
    {
        mClearPending = 0;
        mSpawnPoints->Clear();
    }
}

void SpawnManager::RenderHitboxes()
{
    OptionsManager *rOptions = OptionsManager::Get();
    // Draws nothing unless the options manager exists and ShowHitboxes is on.
    if(!rOptions || !rOptions->GetBool("ShowHitboxes")) return;
    // The points are drawn where they stand in the level, as the entities are.
    glPushMatrix();
    // The camera transform goes on the pushed matrix, and glPopMatrix below takes it off again.
    EntityManager::ApplyActiveCamera();
    for(void *rData = mSpawnPoints->PushIterator(); rData; rData = mSpawnPoints->IterateNext())
    {
        ((RootEntity *)rData)->Render();
    }
    glPopMatrix();
}
