/*
 * Opens a file, lends its descriptor to sequential and offset reads alike, and turns a failed open
 * or read into a Fault.
 */
#include "io/input.hpp"

#include <cerrno>

#include "sys/fileops.hpp"

InputFile::~InputFile() {
  if (fd_ >= 0) close_descriptor(fd_);
}

Fault InputFile::open(const char* name, const char* shown) {
  // Only the pointer is kept, so the string must outlive every fault that carries it.
  name_ = shown != nullptr ? shown : name;
  const OpenedFile opened = open_to_read(name);
  // What is there cannot be read as a file: a folder, a FIFO, a device.
  if (opened.not_a_file) return {Fault::reading, name_, 0, Fault::not_a_file};
  if (opened.fd.err == EISDIR) return {Fault::reading, name_, EISDIR};
  if (!opened.fd.ok()) return {Fault::opening, name_, opened.fd.err};
  fd_ = opened.fd.value;
  size_ = opened.size;
  src_.attach(fd_);
  return {};
}

Result<long> InputFile::read_at(uint64_t at, char* buf, long cap) const {
  return ::read_at(fd_, at, buf, cap);
}

Fault InputFile::close(const TextReader& reader) {
  close_descriptor(fd_);
  // Without this the destructor would close the same descriptor number again.
  fd_ = -1;
  if (reader.failed()) return {Fault::reading, name_, reader.error()};
  return {};
}
