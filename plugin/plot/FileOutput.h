// The output file of a plot job (the user's file, the ID-cut output path or
// the preview file in the temporary folder) and the host file dialogs and
// text conversions the plug-in shares. The output is written beside its
// final place and renamed over it only when the job succeeded, so a failed
// or cancelled job leaves no partial file. A link is followed to the file it
// names, a read-only file is a failed job, and a device or FIFO (a printer
// port) is written directly. Not here: what is written.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>

inline constexpr const char* kPreviewSpoolFileName = "TrevaniPreviewSpool.tmp";
inline constexpr const char* kDefaultOutputFileName = "QVCommand.dat";

// A FIFO waits up to 5 s for its reader (kQVTimeoutErr), ended early by the
// job's cancel (kQVUserCanceledErr).
int32_t OpenFileOutFile(void* dialog);
// 0, or kQVUnknownErr when fewer bytes were written (or no file is open).
int32_t WriteFileOutFile(int64_t length, const char* data);
// Finishes the output file: it takes its final name. kQVUnknownErr when that fails.
int32_t CloseFileOutFile();
// Drops the output file of a failed or cancelled job.
void AbortFileOutFile();
bool IsFileOutOpen();
// The path for the next ID-cut output (empty for none). Paths longer than
// the field are refused rather than cut.
int32_t SetOutputCutCmdFilePath(const char* path);
const char* GetOutputCutCmdFilePath();

// The file and folder dialogs give the chosen path as the file system names
// it (the host's bytes), not in the system encoding; false when cancelled or
// when the path does not fit.
bool PutFileDialog(void* dialog, const char* prompt, const char* defaultName, char* path, size_t capacity);
bool GetFileDialog(void* dialog, const char* prompt, char* path, size_t capacity, int32_t kind);
// startFolder is a stored folder, in the system encoding.
bool GetDirectoryDialog(void* dialog, const char* prompt, const char* startFolder, char* path, size_t capacity);
// direction 1: system encoding -> UTF-8; 0: UTF-8 -> system encoding.
int32_t ConvertText(int32_t direction, const std::string& input, std::string& output);
// <home>/Tavoro/Trevani/AI<major>/<LANGUAGE>/, created when missing.
int32_t GetUserFolderPath(std::string& path);
