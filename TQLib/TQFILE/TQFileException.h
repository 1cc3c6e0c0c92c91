// The storage layer's exceptions. They carry no data: handlers tell fatal
// from tolerable problems by the class alone.
#pragma once

class TQFileException {};

// Tolerable: readers of optional fields catch it and use a default.
class TQFileNonFatalException : public TQFileException {};

// Fewer bytes were available than asked for, or there was no data to read.
class TQFileIncompleteReadException : public TQFileNonFatalException {};

// No folder or sub-folder has the requested number or key.
class TQFileFolderNotFoundException : public TQFileNonFatalException {};

// The operating system failed a read, a seek or the creation of a stream.
class TQFileErrorException : public TQFileException {};

// Sizes recorded in the file contradict each other or what holds them.
class TQFileCorruptFileException : public TQFileException {};
