// The platform's file calls under the streams: files read through plain descriptors, a file made
// only if its name is free, the flush to the disk, the move into place and the flush of the
// folder. A failure is told by the value returned, never by -1 with errno: the calls that hand
// out a descriptor or a count return a Result, the others 0 or the errno; run_seed cannot fail.
#pragma once

#include <cstdint>
#include <string_view>

#include "sys/result.hpp"

/// What a path shows between a folder and a name: the platform's separator, though '/' works
/// on both.
#ifdef _WIN32
constexpr std::string_view kFolderSeparator = "\\";
#else
constexpr std::string_view kFolderSeparator = "/";
#endif

/// What open_to_read hands back: the descriptor of a file, or the errno (EISDIR for a folder); or
/// for a name that holds neither a file nor a folder (a FIFO, a device), which no errno says,
/// no descriptor, errno 0 and not_a_file.
struct OpenedFile {
  Result<int> fd{-1, 0};
  bool not_a_file = false;
  uint64_t size = 0;  ///< the file's bytes when opened: room to read it into at once
};

/// Opens name for reading as a plain descriptor (a C stream would only add its buffer), without
/// waiting for a writer.
OpenedFile open_to_read(const char* name);

/// Reads up to cap bytes into buf: how many, 0 at the end.
Result<long> read_some(int fd, char* buf, long cap);

/// Reads up to cap bytes from the file's byte at into buf, the file's place for read_some left
/// where it was: how many, 0 past the end.
Result<long> read_at(int fd, uint64_t at, char* buf, long cap);

/// Waits until fd, which has nothing to read yet, has something (or its end).
void wait_for_input(int fd);

/// A number that differs from run to run and from one process to another running beside it.
uint64_t run_seed();

/// Creates name for writing, as a plain descriptor, only if no file or folder has that name yet:
/// the descriptor, or the errno (EEXIST when the name is taken).
Result<int> create_new(const char* name);

/// Gives the file being written at fd the permission bits and, where the system lets this
/// process, the owner of the file target, when there is one; the file's name is temp.
int keep_owner_and_mode(int fd, const char* temp, const char* target);

/// Makes keep a second name of the file target (a copy where the file system has no such
/// names, or refuses them): 0, EEXIST when keep is taken, or another errno. A link at target
/// is never copied through.
int keep_as(const char* target, const char* keep);

/// Holds back the signals and console events that end a run until release_endings, so that a
/// file is made and registered for their clean-up in one step; not nested. Windows handles its
/// console events on a thread of their own: the handler takes the hold before it cleans up.
void hold_endings();

/// Lets the signals held back by hold_endings through.
void release_endings();

/// Removes a file, never one a link at name points to (only the link goes); async-signal-safe.
void remove_file(const char* name);

/// Whether anything at all has the name, a file nobody may read or a dangling link too.
bool name_taken(const char* name);

/// Whether name is a plain file itself: no folder, no link, no device.
bool plain_file(const char* name);

/// Whether the two names are one file of the file system: the same name as it compares names
/// (cantu.html and Cantu.html on Windows and macOS), or two links of one file.
bool same_file(const char* a, const char* b);

/// Opens (making it where there is none) the file name and takes its lock at once, or not at
/// all: the descriptor, EAGAIN while another process holds the lock, or why the file cannot be
/// opened. The lock lasts until unlock_file; a process that ends loses it.
Result<int> lock_file(const char* name);

/// Gives the lock of lock_file back and closes its file.
void unlock_file(int fd);

/// Writes all n bytes at p, however many the system takes at a time; EIO when it takes none.
int write_all(int fd, const char* p, long n);

/// Sends what was written to fd to stable storage.
int flush_to_disk(int fd);

/// Closes a descriptor; for a file that was written, the system may report a failed write only
/// here.
int close_descriptor(int fd);

/// Whether target may be replaced: EISDIR for a folder, EACCES for a file nobody may write.
int check_target(const char* target);

/// Replaces to with from in one step.
int move_into_place(const char* from, const char* to);

/// Sends the entries of folder, and so the moves into it, to stable storage; 0 where the file
/// system or the platform cannot flush a folder.
int flush_folder(const char* folder);

/// Whether files can go into folder: 0 for a folder, else ENOENT, ENOTDIR or why it cannot be
/// looked at.
int check_folder(const char* folder);

/// Makes folder unless there is one: 0, or why it cannot be made (ENOENT for a missing parent,
/// ENOTDIR for a file in its place).
int make_folder(const char* folder);

/// Calls found(name, context) for each plain file of folder (no subfolder, no link): 0, or why
/// the folder cannot be listed.
int each_file(const char* folder, void (*found)(const char* name, void* context), void* context);
