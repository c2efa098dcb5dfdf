// One table of behaviour, run against every implementation of the store.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "compat/StdCompat.h"  // std::bit_cast
#include "platform/log/Log.h"
#include "platform/store/MemoryStore.h"
#include "platform/store/StoreBatch.h"
#include "platform/store/StoredValue.h"
#include "platform/store/TempDir.h"
#include "platform/store/sqlite/SqliteStore.h"

namespace rb {
namespace {

// It has no log member, so TearDown has nothing to check for this maker.
struct MemoryMaker {
    std::unique_ptr<ValueStore> make() { return std::make_unique<MemoryStore>(); }
};

// The folder and the log live as long as the maker, because the store it hands out keeps its file
// in the one and reports to the other.
struct SqliteMaker {
    test::TempDir dir;
    Log log{Log::Echo::Silent};
    std::unique_ptr<ValueStore> make() {
        std::unique_ptr<SqliteStore> store = SqliteStore::open(dir / "store.db", log);
        // An open that fails falls back to memory and still returns a working store. Without this
        // check every test below could pass without SQLite being used at all.
        EXPECT_TRUE(store->isPersistent());
        return store;
    }
};

// The test framework builds a new fixture for each test and each maker type, so each test starts
// on an empty store and leaves nothing behind for the next. A new implementation joins the table
// through a maker with a make() method, an entry in Implementations and a name in
// ImplementationNames.
template <typename Maker>
class ValueStoreBehaviour : public ::testing::Test {
  protected:
    // Runs while store_ is still open, since members are destroyed after TearDown. The check
    // therefore covers what was logged up to here, not what closing the store might add.
    void TearDown() override {
        // Opening a good file, writing and reading never logs.
        if constexpr (std::is_same_v<Maker, SqliteMaker>) {
            // The branch has to be discarded at compile time: MemoryMaker has no log, so with a
            // plain if this line would not compile for it.
            EXPECT_TRUE(maker_.log.all().empty());
        }
    }
    // Must stay declared before store_. The store's initializer calls make() on it, and members
    // are destroyed in reverse order, so the store closes while its log and folder still exist.
    Maker maker_;
    std::unique_ptr<ValueStore> store_ = maker_.make();
};

using Implementations = ::testing::Types<MemoryMaker, SqliteMaker>;
// Gives the two instantiations readable names in the test output in place of type indexes. Any
// type other than MemoryMaker is called "Sqlite", so a third maker needs its own case here.
class ImplementationNames {
  public:
    template <typename T>
    static std::string GetName(int) {
        return std::is_same_v<T, MemoryMaker> ? "Memory" : "Sqlite";
    }
};
TYPED_TEST_SUITE(ValueStoreBehaviour, Implementations, ImplementationNames);

// Float equality cannot show an exact round trip: 0.0f equals -0.0f although their bits are
// 0x00000000 and 0x80000000, and a NaN does not even equal itself. Comparing the bit patterns
// settles both cases.
std::uint32_t bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

TYPED_TEST(ValueStoreBehaviour, AbsentKeyYieldsFallbacks) {
    // The fixture is a template, so its members are reachable only through this->. Working on the
    // base reference keeps the tests to what every implementation offers.
    ValueStore& s = *this->store_;
    EXPECT_FALSE(s.hasKey("Level"));
    EXPECT_EQ(s.typeOf("Level"), std::nullopt);
    EXPECT_EQ(s.getInt("Level"), 0);
    EXPECT_EQ(s.getInt("Level", 7), 7);
    EXPECT_EQ(s.getFloat("Level"), 0.0f);
    EXPECT_EQ(s.getFloat("Level", 2.5f), 2.5f);
    EXPECT_EQ(s.getString("Level"), "");
    EXPECT_EQ(s.getString("Level", "0001-01-01"), "0001-01-01");
    EXPECT_EQ(readValue(s, "Level"), std::nullopt);
    EXPECT_TRUE(s.keys().empty());
    s.deleteKey("Level");  // deleting what is absent: nothing
    EXPECT_TRUE(s.keys().empty());
}

// Each value, written with its own type: read back exactly by its getter; every other getter yields its
// fallback; the generic helpers agree.
TYPED_TEST(ValueStoreBehaviour, EachTypeRoundTripsAndOtherTypesYieldFallbacks) {
    // The sign bit, the quiet bit and the low bits 0x1234 are all set, so a store that swaps in a
    // standard NaN, or loses it as SQLite does when it turns a NaN bound as a REAL into NULL, is
    // caught by the bit comparison.
    const float nanWithPayload = std::bit_cast<float>(std::uint32_t{0xffc01234});
    // The order of the alternatives matters to the trace below: index 0 is int, 1 is float, 2 is
    // text. The explicit length 10 keeps the text with the embedded NUL whole (3 + 1 + 6 bytes);
    // built from a plain literal it would end after "nul".
    const StoredValue values[] = {
        0,
        1,
        -1,
        std::numeric_limits<int>::max(),
        std::numeric_limits<int>::min(),
        0.0f,
        -0.0f,
        0.1f,
        -123.456f,
        std::numeric_limits<float>::denorm_min(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::lowest(),
        std::numeric_limits<float>::infinity(),
        -std::numeric_limits<float>::infinity(),
        nanWithPayload,
        std::string(),
        std::string("0001-01-01 00:00:00"),
        std::string("金币 一百"),
        std::string("nul\0inside", 10),
        std::string(100000, 'x'),
    };
    ValueStore& s = *this->store_;
    for (const StoredValue& v : values) {
        // Long text is described by its size, to keep a failure message short, and floats by their
        // bits, so that -0.0f and the NaN can be recognised.
        SCOPED_TRACE(v.index() == 2
                         ? "text of " + std::to_string(std::get<2>(v).size()) + " bytes"
                         : (v.index() == 0 ? "int " + std::to_string(std::get<0>(v))
                                           : "float bits " + std::to_string(bits(std::get<1>(v)))));
        // Every round writes the same key, so the loop also replaces one type by another, for
        // example when the smallest int gives way to 0.0f.
        writeValue(s, "k", v);
        ASSERT_TRUE(s.hasKey("k"));
        EXPECT_EQ(s.typeOf("k"), valueTypeOf(v));
        const std::optional<StoredValue> back = readValue(s, "k");
        ASSERT_TRUE(back.has_value());
        // Has to stop the test on a mismatch, since std::get below throws when the variant holds
        // another type.
        ASSERT_EQ(back->index(), v.index());
        // The fallbacks 42, 4.5f and "fb" occur nowhere in the table, so a returned fallback
        // cannot be mistaken for the stored value.
        switch (valueTypeOf(v)) {
            case ValueType::Int:
                EXPECT_EQ(s.getInt("k", 42), std::get<int>(v));
                EXPECT_EQ(std::get<int>(*back), std::get<int>(v));
                EXPECT_EQ(s.getFloat("k", 4.5f), 4.5f);
                EXPECT_EQ(s.getString("k", "fb"), "fb");
                break;
            case ValueType::Float:
                EXPECT_EQ(bits(s.getFloat("k", 4.5f)), bits(std::get<float>(v)));
                EXPECT_EQ(bits(std::get<float>(*back)), bits(std::get<float>(v)));
                EXPECT_EQ(s.getInt("k", 42), 42);
                EXPECT_EQ(s.getString("k", "fb"), "fb");
                break;
            case ValueType::Text:
                EXPECT_EQ(s.getString("k", "fb"), std::get<std::string>(v));
                EXPECT_EQ(std::get<std::string>(*back), std::get<std::string>(v));
                EXPECT_EQ(s.getInt("k", 42), 42);
                EXPECT_EQ(s.getFloat("k", 4.5f), 4.5f);
                break;
        }
        EXPECT_EQ(s.keys(), std::vector<std::string>{"k"});
    }
}

TYPED_TEST(ValueStoreBehaviour, ReplacingAValueReplacesItsType) {
    ValueStore& s = *this->store_;
    s.setInt("sound", 1);
    s.setString("sound", "on");
    EXPECT_EQ(s.typeOf("sound"), ValueType::Text);
    EXPECT_EQ(s.getInt("sound", -1), -1);
    EXPECT_EQ(s.getString("sound"), "on");
    s.setFloat("sound", 0.5f);
    EXPECT_EQ(s.typeOf("sound"), ValueType::Float);
    EXPECT_EQ(s.getString("sound", "fb"), "fb");
    EXPECT_EQ(s.getFloat("sound"), 0.5f);
    s.setInt("sound", 0);
    EXPECT_EQ(s.typeOf("sound"), ValueType::Int);
    EXPECT_EQ(s.getFloat("sound", 3.0f), 3.0f);
    // A stored 0 is a value, not an absence: the fallback 9 must not show.
    EXPECT_EQ(s.getInt("sound", 9), 0);
    EXPECT_EQ(s.keys(), std::vector<std::string>{"sound"});
}

TYPED_TEST(ValueStoreBehaviour, DeleteRemovesOnlyThatKey) {
    ValueStore& s = *this->store_;
    // One key is a prefix of the other, so a delete that matched by prefix would take both.
    s.setInt("SignNum", 7);
    s.setInt("SignNum2", 8);
    s.deleteKey("SignNum");
    EXPECT_FALSE(s.hasKey("SignNum"));
    EXPECT_EQ(s.typeOf("SignNum"), std::nullopt);
    EXPECT_EQ(s.getInt("SignNum"), 0);
    EXPECT_EQ(s.getInt("SignNum2"), 8);
    EXPECT_EQ(s.keys(), std::vector<std::string>{"SignNum2"});
    // The second delete finds nothing, and neither delete stops the key from being used again,
    // even with another type.
    s.deleteKey("SignNum");
    s.setString("SignNum", "back");
    EXPECT_EQ(s.getString("SignNum"), "back");
}

// Keys are plain data: whatever their bytes, each is its own key, and none is read as a command.
TYPED_TEST(ValueStoreBehaviour, AnyTextIsAKeyOfItsOwn) {
    const std::vector<std::string> keys = {
        "OpenSkin 2",
        "OpenSkin 10",
        "OpenSkin ",
        "OpenSkin",
        " ",
        "",
        "it's",
        "say \"hi\"",
        "x'); DROP TABLE entries;--",
        "x'); DROP TABLE values;--",
        "%",
        "_",
        "?1",
        "back\\slash",
        "new\nline",
        std::string("a\0b", 3),
        std::string("a"),
        "金币",
        "皮肤 3",
        "Émoji 🗡",
        "level",
        "Level",
        std::string(4000, 'k'),
    };
    ValueStore& s = *this->store_;
    // All keys are written before any is read, each with its own number. Were case ignored,
    // "Level" (121) would overwrite "level" (120) and the read loop would find it.
    for (std::size_t i = 0; i < keys.size(); ++i) s.setInt(keys[i], static_cast<int>(i) + 100);
    for (std::size_t i = 0; i < keys.size(); ++i) {
        EXPECT_EQ(s.getInt(keys[i]), static_cast<int>(i) + 100) << "key #" << i;
    }
    std::vector<std::string> sorted = keys;
    // std::string compares bytes as unsigned values and includes embedded NULs, which is the order
    // keys() has to return.
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(s.keys(), sorted);

    // Deleting look-alikes ("a" beside "a\0b", the LIKE wildcard "%") touches nothing else.
    s.deleteKey("a");
    s.deleteKey("%");
    for (std::size_t i = 0; i < keys.size(); ++i) {
        const bool deleted = keys[i] == "a" || keys[i] == "%";
        EXPECT_EQ(s.hasKey(keys[i]), !deleted) << "key #" << i;
        EXPECT_EQ(s.getInt(keys[i], -1), deleted ? -1 : static_cast<int>(i) + 100) << "key #" << i;
    }
    EXPECT_EQ(s.keys().size(), keys.size() - 2);
}

TYPED_TEST(ValueStoreBehaviour, KeysAreSortedByTheirBytes) {
    ValueStore& s = *this->store_;
    for (const char* k : {"b", "金", "B", "a", "OpenSkin 10", "é", "OpenSkin 9", "OpenSkin 1", "_", "~"}) {
        // Digits are compared as characters, so "OpenSkin 10" comes before "OpenSkin 9".
        s.setInt(k, 1);
    }
    // UTF-8 byte order: ASCII first, then the two-byte é (c3 a9), then the three-byte 金 (e9 87 91).
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"B", "OpenSkin 1", "OpenSkin 10", "OpenSkin 9", "_", "a",
                                                  "b", "~", "é", "金"}));
}

TYPED_TEST(ValueStoreBehaviour, ABatchAppliesItsWritesInOrder) {
    ValueStore& s = *this->store_;
    s.setInt("Money", 5);
    s.setInt("SignNum", 2);
    StoreBatch batch;
    batch.setInt("Level", 1);
    batch.setFloat("Money", 0.5f);  // replaces, with its type
    batch.deleteKey("SignNum");
    batch.setString("LastDay", "a");
    batch.setString("LastDay", "b");  // the later write of a key wins
    batch.deleteKey("absent");
    s.commit(batch);
    // An empty batch is allowed and changes nothing.
    s.commit(StoreBatch{});
    EXPECT_EQ(s.keys(), (std::vector<std::string>{"LastDay", "Level", "Money"}));
    EXPECT_EQ(s.getInt("Level"), 1);
    EXPECT_EQ(s.getFloat("Money"), 0.5f);
    EXPECT_EQ(s.getString("LastDay"), "b");
}

// A group's writes answer reads at once, a later write of a key wins, and after the commit the store holds
// what it would have held had they been written one by one.
TYPED_TEST(ValueStoreBehaviour, AGroupReadsAsItsWritesWereMade) {
    ValueStore& s = *this->store_;
    s.setInt("Money", 5);
    s.setInt("SignNum", 2);
    s.beginGroup();
    s.setFloat("Money", 0.5f);
    s.deleteKey("SignNum");
    StoreBatch batch;
    batch.setString("LastDay", "a");
    batch.setInt("Level", 1);
    // A batch committed inside an open group takes its place among the group's writes: its "a" for
    // LastDay is replaced by the "b" written next.
    s.commit(batch);
    s.setString("LastDay", "b");
    // Run once with the group open and once after the commit, so both states must give identical
    // answers.
    auto check = [&] {
        EXPECT_EQ(s.keys(), (std::vector<std::string>{"LastDay", "Level", "Money"}));
        EXPECT_EQ(s.typeOf("Money"), ValueType::Float);
        EXPECT_EQ(s.getInt("Money", -1), -1);
        EXPECT_EQ(s.getFloat("Money"), 0.5f);
        EXPECT_FALSE(s.hasKey("SignNum"));
        EXPECT_EQ(s.getString("LastDay"), "b");
    };
    check();
    s.commitGroup();
    s.commitGroup();  // none open: nothing happens
    check();
}

}  // namespace
}  // namespace rb
