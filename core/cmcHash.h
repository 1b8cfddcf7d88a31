#pragma once

#include <cstdint>

// String-keyed hash tables with separate chaining (1031 buckets unless given).
// Keys are compared byte for byte, never removed; a key inserted twice is a
// fatal internal error.
template <typename V>
class cmcHashTable {
public:
    struct Node {
        char* Key;
        V Value;
        Node* Next;
    };

    cmcHashTable(uint32_t bucketCount, const char* overlapMessage);
    ~cmcHashTable();
    cmcHashTable(const cmcHashTable&) = delete;
    cmcHashTable& operator=(const cmcHashTable&) = delete;

    void Insert(const char* key, V value);
    Node* Find(const char* key) const;
    uint32_t Hash(const char* key) const;
    uint32_t GetBucketCount() const { return BucketCount; }

private:
    uint32_t BucketCount;
    Node** Buckets;
    const char* m_overlapMessage;
};

extern template class cmcHashTable<int32_t>;
extern template class cmcHashTable<void*>;

// Name to integer (item and category names, colour names).
class cmcHash : public cmcHashTable<int32_t> {
public:
    explicit cmcHash(uint32_t bucketCount = 0);
};

// Key to a value-list cache record; the records belong to the table's owner.
class cmcHash2 : public cmcHashTable<void*> {
public:
    explicit cmcHash2(uint32_t bucketCount = 0);
};
