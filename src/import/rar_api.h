// The interface of Kovra's rar module, unrar.so: our own shared object over libarchive that the
// program loads at run time from its folder. It exports eleven functions with C linkage; the
// program resolves them by name (see rar_binding.h). Records and result codes are declared
// here once, for the module and for the program.
//
// Text fields hold UTF-8 bytes. Paths handed in must be absolute ("/" separated).
#pragma once

#include <cstdint>

namespace kovra::rar {

// Results of the functions that return an int.
inline constexpr int kSuccess = 0;
inline constexpr int kEndArchive = 10;  // no further entry
inline constexpr int kNoMemory = 11;
inline constexpr int kBadData = 12;        // damaged, truncated or failing its checksum
inline constexpr int kBadArchive = 13;     // not a rar archive, or its headers are damaged
inline constexpr int kUnknownFormat = 14;  // a rar variant the module cannot read
inline constexpr int kOpenError = 15;      // the archive file cannot be opened
inline constexpr int kCreateError = 16;    // a file or folder cannot be made
inline constexpr int kCloseError = 17;
inline constexpr int kReadError = 18;
inline constexpr int kWriteError = 19;
inline constexpr int kSmallBuffer = 20;
inline constexpr int kUnknown = 21;
inline constexpr int kMissingPassword = 22;  // encrypted: no password the module can use
inline constexpr int kLinkTargetMissing = 23;
inline constexpr int kBadPassword = 24;
inline constexpr int kUnsafePath = 30;        // the entry's path would leave the target folder
inline constexpr int kUnsafeLink = 31;        // the link points outside the target folder
inline constexpr int kSolidUnsupported = 32;  // solid RAR 4: only the first entry is readable
inline constexpr int kUnsupportedEntry = 33;  // a device, a pipe, a link to a folder

// Open modes.
inline constexpr unsigned kOpenList = 0;
inline constexpr unsigned kOpenExtract = 1;

// Operations of RARProcessFile.
inline constexpr int kSkip = 0;
inline constexpr int kTest = 1;
inline constexpr int kExtract = 2;

// Entry flags (RarHeader::Flags).
inline constexpr unsigned kFlagSplitBefore = 0x01;
inline constexpr unsigned kFlagSplitAfter = 0x02;
inline constexpr unsigned kFlagEncrypted = 0x04;
inline constexpr unsigned kFlagSolid = 0x10;
inline constexpr unsigned kFlagDirectory = 0x20;
inline constexpr unsigned kFlagLink = 0x40;

// Archive flags (RarOpenDataEx::Flags).
inline constexpr unsigned kArchiveVolume = 0x01;
inline constexpr unsigned kArchiveSolid = 0x08;
inline constexpr unsigned kArchiveEncryptedHeaders = 0x80;
inline constexpr unsigned kArchiveRar5 = 0x1000;

// Notifications sent to the handler set with RARSetCallback.
inline constexpr unsigned kMsgChangeVolume = 0;  // never sent: volumes are not read
inline constexpr unsigned kMsgProcessData = 1;   // p1 = address, p2 = size of a block
inline constexpr unsigned kMsgNeedPassword = 2;  // never sent: rar data cannot be decrypted

/// The open record of RAROpenArchive.
struct RarOpenData {
  const char* ArcName = nullptr;
  unsigned OpenMode = kOpenExtract;
  unsigned OpenResult = 0;
  char* CmtBuf = nullptr;  // comments are not read: CmtSize and CmtState stay 0
  unsigned CmtBufSize = 0;
  unsigned CmtSize = 0;
  unsigned CmtState = 0;
};

/// The open record of RAROpenArchiveEx: the same, plus what the archive's main header says.
struct RarOpenDataEx {
  const char* ArcName = nullptr;
  unsigned OpenMode = kOpenExtract;
  unsigned OpenResult = 0;
  char* CmtBuf = nullptr;
  unsigned CmtBufSize = 0;
  unsigned CmtSize = 0;
  unsigned CmtState = 0;
  unsigned Flags = 0;  // kArchive* bits
  unsigned Reserved[8] = {};
};

/// The header record of RARReadHeader. Names longer than 259 bytes are cut at a character.
struct RarHeader {
  char ArcName[260];
  char FileName[260];
  unsigned Flags;
  unsigned PackSize;  // low 32 bits
  unsigned UnpSize;   // low 32 bits
  unsigned PackSizeHigh;
  unsigned UnpSizeHigh;
  unsigned FileCRC;   // 0: not known
  int64_t FileTime;   // seconds since 1970
  unsigned FileAttr;  // permission and type bits
};

/// The header record of RARReadHeaderEx: longer names and 64-bit sizes.
struct RarHeaderEx {
  char ArcName[1024];
  char FileName[1024];
  unsigned Flags;
  uint64_t PackSize;
  uint64_t UnpSize;
  unsigned FileCRC;
  int64_t FileTime;
  unsigned FileAttr;
  unsigned Reserved[8];
};

/// Notification handler: message, the user value given to RARSetCallback, two parameters.
/// Answering -1 to kMsgProcessData stops the entry.
using RarCallback = int (*)(unsigned msg, intptr_t user, intptr_t p1, intptr_t p2);
using RarChangeVolProc = int (*)(char* arc_name, int mode);
using RarProcessDataProc = int (*)(unsigned char* addr, int size);

using RarOpenArchiveFn = void* (*)(RarOpenData*);
using RarOpenArchiveExFn = void* (*)(RarOpenDataEx*);
using RarCloseArchiveFn = int (*)(void*);
using RarReadHeaderFn = int (*)(void*, RarHeader*);
using RarReadHeaderExFn = int (*)(void*, RarHeaderEx*);
using RarProcessFileFn = int (*)(void*, int operation, const char* dest_path,
                                 const char* dest_name);
using RarSetCallbackFn = void (*)(void*, RarCallback, intptr_t user);
using RarSetChangeVolProcFn = void (*)(void*, RarChangeVolProc);
using RarSetProcessDataProcFn = void (*)(void*, RarProcessDataProc);
using RarSetPasswordFn = void (*)(void*, const char*);
using RarGetDllVersionFn = int (*)();

/// The module's interface version, returned by RARGetDllVersion.
inline constexpr int kModuleVersion = 1;

/// The eleven names, in the order the program resolves them.
inline constexpr const char* kFunctionNames[11] = {
    "RAROpenArchive",        "RAROpenArchiveEx", "RARCloseArchive", "RARReadHeader",
    "RARReadHeaderEx",       "RARProcessFile",   "RARSetCallback",  "RARSetChangeVolProc",
    "RARSetProcessDataProc", "RARSetPassword",   "RARGetDllVersion"};

}  // namespace kovra::rar
