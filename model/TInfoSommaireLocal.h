#pragma once

class TBatiment;
class TLocal;

// An entry of the report's summary: a building heading (FBatiment set, FNumPage 0) or a room with
// the number of its first page (FLocal set).
struct TInfoSommaireLocal
{
    int FNumPage = 0;
    TBatiment* FBatiment = nullptr;
    TLocal* FLocal = nullptr;
};
