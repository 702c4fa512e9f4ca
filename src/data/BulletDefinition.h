#pragma once

#include <QString>

// What a plug fires, from "bullet.xml".
struct BulletDefinition {
    QString name = QStringLiteral("name");
    int id = 0;
    unsigned model = 0;
    unsigned type = 0;
    float maxspeed = 1.0f;
    float initspeed = 1.0f;
    float accerlation = 0.0f; // the file's own spelling
    float guide = 0.0f;
    float guidedistance = 5.0f;
    float durability = 100.0f;
    int firegeffect = -1;
    int fireaeffect = -1;
    int bingogeffect = -1;
    int bingoaeffect = -1;
    int guidegeffect = -1;
    float maxturnspeed = 0.5f;
    bool ejectmodeleffect = true;
    bool guidemodeleffect = true;
    bool inertia = false;
    float attack = 1.0f;
    float blast = 0.0f;
    float combodelay = 0.0f;
    int jittera = 0;
    int jitterb = 0;
    bool fakebingo = true;
    bool destroyable = false;
    float radius = 1.0f;
    float strength = 10.0f;
    int skill = -1;
    float point = 1.0f;
    bool infiniterange = false;
    float recoil = 0.0f;
    float chaos = 0.0f;
    bool slowturn = true;
    QString iconFile;  // picture name in the mod's "interface" directory, as written
    unsigned icon = 0; // texture of that picture; 0 when none was loaded
    bool ignoreasteroid = false;
};
