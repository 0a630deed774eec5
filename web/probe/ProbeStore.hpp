#pragma once

#include <sqlite3.h>

#include <string>
#include <vector>

// What the probe keeps in /data, the folder the page keeps in IndexedDB: the painted marks as a
// JSON file and a tap count in SQLite, the two kinds of files the app keeps there.
class ProbeStore {
 public:
  struct Mark {
    float x = 0;  // 0..1 across the canvas
    float y = 0;  // 0..1 down the canvas
  };

  explicit ProbeStore(std::string folder);
  ~ProbeStore();
  ProbeStore(const ProbeStore&) = delete;
  ProbeStore& operator=(const ProbeStore&) = delete;

  [[nodiscard]] const std::vector<Mark>& marks() const { return marks_; }
  [[nodiscard]] int restoredMarks() const { return restored_; }
  [[nodiscard]] int taps() const { return taps_; }
  [[nodiscard]] const std::string& error() const { return error_; }

  void addMark(Mark mark) { marks_.push_back(mark); }
  // Writes the marks and one more tap, then starts saving the folder to IndexedDB.
  void commitTap();

 private:
  void openDatabase();
  void readMarks();
  void writeMarks();

  std::string folder_;
  sqlite3* db_ = nullptr;
  std::vector<Mark> marks_;
  int restored_ = 0;
  int taps_ = 0;
  std::string error_;
};
