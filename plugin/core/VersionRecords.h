// The records of the shipped version-information file that the ground reads
// (language tables, converted languages, model lists). Reading the file is in
// conditions/ModelInformation.cpp.
#pragma once

#include <cstdint>

inline constexpr int kVerPairCount = 20;   // language tables, converted languages, condition names
inline constexpr int kVerModelCount = 50;  // model lists and model versions

struct QVTextPair {
    char Key[64];
    char Value[64];
};

struct QVVerInformation {
    char QVMajorVer[10];
    char QVMinorVer[10];
    char QVOnlineVer[10];
    char DefaultMachine[64];
    QVTextPair LanguageList[kVerPairCount];    // language name -> file name
    QVTextPair LanguageIDList[kVerPairCount];  // locale code -> language name
    char MacConvertLangList[kVerPairCount][64];
    char MachineJPList[kVerModelCount][64];
    char MachineNJPList[kVerModelCount][64];
    struct {
        char Name[64];
        char Ver[10];
    } MachineVersion[kVerModelCount];
    struct {
        char Key[20];
        char Value[20];
    } OutputConditionDef[kVerPairCount];  // condition-type name -> machine-condition name
};
