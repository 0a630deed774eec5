#pragma once

#include <algorithm>
#include <cstdint>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace tw::test {

// JSON whose numbers are floats, as the dumps' values are: read back, a value prints as the
// shortest text that gives the same float, so a series keeps every value exactly in few digits.
using FloatJson =
    nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t, std::uint64_t, float>;

// The state dumps of a run (--dump-state files), one per second, each as a flat map from an
// address to its fields: "prefs/KEY" holds the key's type and value; "objects/A[0]/B[2]" holds the
// fields of child 2 of root object 0 (everything the dump gives but its name and children). The
// place among the siblings is part of the address, so the tree's order is kept too.
//
// As text, the first second comes whole and every later one only with the addresses that changed,
// one a line (null: gone), so a diff of two series shows what moved where.
class DumpSeries {
 public:
  using State = std::map<std::string, FloatJson>;
  struct Second {
    int t = 0;
    State state;
  };

  static State stateOf(const std::string& dumpText) {
    const FloatJson dump = FloatJson::parse(dumpText);
    State s;
    for (const auto& [key, entry] : dump.at("prefs").items()) s["prefs/" + key] = entry;
    addObjects(dump.at("objects"), "objects", s);
    return s;
  }

  void add(int t, State state) { seconds_.push_back({t, std::move(state)}); }
  [[nodiscard]] const std::vector<Second>& seconds() const { return seconds_; }

  [[nodiscard]] std::string text() const {
    std::string out = "{\"seconds\": [";
    const State none;
    for (std::size_t i = 0; i < seconds_.size(); ++i) {
      const State& before = i == 0 ? none : seconds_[i - 1].state;
      const State& state = seconds_[i].state;
      std::map<std::string, const FloatJson*> changes;  // nullptr: gone
      for (const auto& [address, fields] : state) {
        const auto was = before.find(address);
        if (was == before.end() || was->second.dump() != fields.dump()) changes[address] = &fields;
      }
      for (const auto& [address, fields] : before)
        if (!state.contains(address)) changes[address] = nullptr;
      out += (i == 0 ? "\n" : ",\n") + std::string("{\"t\": ") + std::to_string(seconds_[i].t) + ", \"changes\": {";
      const char* separator = "\n";
      for (const auto& [address, fields] : changes) {
        out += separator + FloatJson(address).dump() + ": " + (fields ? fields->dump() : "null");
        separator = ",\n";
      }
      out += "}}";
    }
    return out + "\n]}\n";
  }

  // Throws on a text that is not a series.
  static DumpSeries parse(const std::string& text) {
    const FloatJson doc = FloatJson::parse(text);
    DumpSeries series;
    State state;
    for (const FloatJson& second : doc.at("seconds")) {
      for (const auto& [address, fields] : second.at("changes").items()) {
        if (fields.is_null())
          state.erase(address);
        else
          state[address] = fields;
      }
      series.add(second.at("t").get<int>(), state);
    }
    return series;
  }

  // Where `now` first departs from `pinned`: the second, the address, the field and both values;
  // nothing when the two are the same.
  static std::optional<std::string> firstDifference(const DumpSeries& pinned, const DumpSeries& now) {
    const std::size_t n = std::min(pinned.seconds_.size(), now.seconds_.size());
    for (std::size_t i = 0; i < n; ++i) {
      const Second& a = pinned.seconds_[i];
      const Second& b = now.seconds_[i];
      const std::string at = "at " + std::to_string(b.t) + " s, ";
      if (a.t != b.t) return at + "pinned dump of " + std::to_string(a.t) + " s";
      if (auto d = firstDifference(a.state, b.state)) return at + *d;
    }
    if (pinned.seconds_.size() != now.seconds_.size())
      return "pinned " + std::to_string(pinned.seconds_.size()) + " dumps, now " + std::to_string(now.seconds_.size());
    return std::nullopt;
  }

 private:
  static void addObjects(const FloatJson& list, const std::string& parent, State& s) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      const FloatJson& o = list[i];
      const std::string address = parent + "/" + o.at("name").get<std::string>() + "[" + std::to_string(i) + "]";
      FloatJson fields = FloatJson::object();
      for (const auto& [key, value] : o.items())
        if (key != "name" && key != "children") fields[key] = value;
      s[address] = std::move(fields);
      if (o.contains("children")) addObjects(o["children"], address, s);
    }
  }

  static std::string valueOf(const FloatJson& fields, const std::string& key) {
    return fields.contains(key) ? fields[key].dump() : "(none)";
  }

  // The first address, in address order, that one state has and the other has not or whose
  // fields differ, with the first such field.
  static std::optional<std::string> firstDifference(const State& pinned, const State& now) {
    auto a = pinned.begin();
    auto b = now.begin();
    while (a != pinned.end() || b != now.end()) {
      if (b == now.end() || (a != pinned.end() && a->first < b->first))
        return a->first + ": gone (pinned " + a->second.dump() + ")";
      if (a == pinned.end() || b->first < a->first) return b->first + ": new (now " + b->second.dump() + ")";
      FloatJson keys = a->second;
      keys.update(b->second);  // every field of both, the pinned ones first
      for (const auto& [key, unused] : keys.items())
        if (valueOf(a->second, key) != valueOf(b->second, key))
          return a->first + " " + key + ": pinned " + valueOf(a->second, key) + ", now " + valueOf(b->second, key);
      ++a;
      ++b;
    }
    return std::nullopt;
  }

  std::vector<Second> seconds_;
};

}  // namespace tw::test
