// The framework's collections: growable arrays indexed from 0 and doubly linked lists walked by POSITION.
// One template of each serves every element type; the named classes (CStringArray, CUIntArray, CPtrList, ...)
// are those templates for their element types.
//
// Arrays: SetSize fills new elements with 0 (or empty texts); SetAtGrow and InsertAt grow the array as
// needed. An index outside the array is a fault of the program and ends it (AfxProgramFault) rather than
// touching memory that is not there. Lists: a POSITION names one node until that node is removed; GetNext and
// GetPrev return the element at the position and move the position on (to null past the end).
#pragma once

#include <utility>
#include <vector>

#include "platform/framework/cstring.h"
#include "platform/framework/object.h"

template <class TYPE, class ARG_TYPE = const TYPE&> class CArray : public CObject {
public:
    int GetSize() const { return static_cast<int>(m_items.size()); }
    int GetCount() const { return GetSize(); }
    int GetUpperBound() const { return GetSize() - 1; }
    BOOL IsEmpty() const { return m_items.empty(); }
    // `grow_by` is accepted for the framework's signature; growth is the vector's own.
    void SetSize(int new_size, int grow_by = -1) {
        (void)grow_by;
        m_items.resize(static_cast<size_t>(new_size < 0 ? 0 : new_size), TYPE());
    }
    void FreeExtra() { m_items.shrink_to_fit(); }
    void RemoveAll() { m_items.clear(); }

    const TYPE& GetAt(int index) const { return m_items[Checked(index)]; }
    void SetAt(int index, ARG_TYPE value) { m_items[Checked(index)] = value; }
    TYPE& ElementAt(int index) { return m_items[Checked(index)]; }
    const TYPE& operator[](int index) const { return GetAt(index); }
    TYPE& operator[](int index) { return ElementAt(index); }
    TYPE* GetData() { return m_items.data(); }
    const TYPE* GetData() const { return m_items.data(); }

    void SetAtGrow(int index, ARG_TYPE value) {
        if (index < 0) AfxProgramFault("array: negative index");
        if (index >= GetSize()) SetSize(index + 1);
        m_items[static_cast<size_t>(index)] = value;
    }
    int Add(ARG_TYPE value) {
        m_items.push_back(value);
        return GetUpperBound();
    }
    int Append(const CArray& other) {
        int first = GetSize();
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
        return first;
    }
    void Copy(const CArray& other) { m_items = other.m_items; }
    // Inserts `count` copies at `index`; an index past the end grows the array up to it first.
    void InsertAt(int index, ARG_TYPE value, int count = 1) {
        if (index < 0 || count < 0) AfxProgramFault("array: negative index or count");
        if (index > GetSize()) SetSize(index);
        m_items.insert(m_items.begin() + index, static_cast<size_t>(count), value);
    }
    void RemoveAt(int index, int count = 1) {
        if (count < 0 || index < 0 || index + count > GetSize())
            AfxProgramFault("array: removal out of range");
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }

private:
    size_t Checked(int index) const {
        if (index < 0 || index >= GetSize()) AfxProgramFault("array: index out of range");
        return static_cast<size_t>(index);
    }
    std::vector<TYPE> m_items;
};

typedef struct __POSITION* POSITION;

template <class TYPE, class ARG_TYPE = const TYPE&> class CList : public CObject {
    struct Node {
        Node* next;
        Node* prev;
        TYPE data;
    };

public:
    explicit CList(int block_size = 10) { (void)block_size; }
    CList(const CList&) = delete;
    CList& operator=(const CList&) = delete;
    ~CList() override { RemoveAll(); }

    int GetCount() const { return m_count; }
    int GetSize() const { return m_count; }
    BOOL IsEmpty() const { return m_count == 0; }

    TYPE& GetHead() { return NodeOf(Pos(m_head))->data; }
    const TYPE& GetHead() const { return NodeOf(Pos(m_head))->data; }
    TYPE& GetTail() { return NodeOf(Pos(m_tail))->data; }
    const TYPE& GetTail() const { return NodeOf(Pos(m_tail))->data; }

    POSITION AddHead(ARG_TYPE value) { return Link(new Node{m_head, nullptr, value}); }
    POSITION AddTail(ARG_TYPE value) { return Link(new Node{nullptr, m_tail, value}); }
    void AddTail(const CList& other) {
        for (Node* n = other.m_head; n; n = n->next)
            AddTail(n->data);
    }
    TYPE RemoveHead() { return Take(NodeOf(Pos(m_head))); }
    TYPE RemoveTail() { return Take(NodeOf(Pos(m_tail))); }
    void RemoveAll() {
        while (m_head)
            Take(m_head);
    }

    POSITION GetHeadPosition() const { return Pos(m_head); }
    POSITION GetTailPosition() const { return Pos(m_tail); }
    TYPE& GetNext(POSITION& pos) {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->data;
    }
    const TYPE& GetNext(POSITION& pos) const {
        Node* n = NodeOf(pos);
        pos = Pos(n->next);
        return n->data;
    }
    TYPE& GetPrev(POSITION& pos) {
        Node* n = NodeOf(pos);
        pos = Pos(n->prev);
        return n->data;
    }
    TYPE& GetAt(POSITION pos) { return NodeOf(pos)->data; }
    const TYPE& GetAt(POSITION pos) const { return NodeOf(pos)->data; }
    void SetAt(POSITION pos, ARG_TYPE value) { NodeOf(pos)->data = value; }
    void RemoveAt(POSITION pos) { Take(NodeOf(pos)); }

    POSITION InsertBefore(POSITION pos, ARG_TYPE value) {
        if (!pos) return AddHead(value);
        Node* at = NodeOf(pos);
        return Link(new Node{at, at->prev, value});
    }
    POSITION InsertAfter(POSITION pos, ARG_TYPE value) {
        if (!pos) return AddTail(value);
        Node* at = NodeOf(pos);
        return Link(new Node{at->next, at, value});
    }

    // The first node holding `value` after `after` (null: from the head), or null.
    POSITION Find(ARG_TYPE value, POSITION after = nullptr) const {
        for (Node* n = after ? NodeOf(after)->next : m_head; n; n = n->next)
            if (n->data == value) return Pos(n);
        return nullptr;
    }
    // The position of the element with the index `index` counted from the head, or null.
    POSITION FindIndex(int index) const {
        if (index < 0 || index >= m_count) return nullptr;
        Node* n = m_head;
        while (index-- > 0)
            n = n->next;
        return Pos(n);
    }

private:
    static POSITION Pos(Node* n) { return reinterpret_cast<POSITION>(n); }
    static Node* NodeOf(POSITION p) {
        if (!p) AfxProgramFault("list: no element at a null position");
        return reinterpret_cast<Node*>(p);
    }
    // Puts a node whose neighbours are already set into the chain.
    POSITION Link(Node* n) {
        (n->prev ? n->prev->next : m_head) = n;
        (n->next ? n->next->prev : m_tail) = n;
        ++m_count;
        return Pos(n);
    }
    TYPE Take(Node* n) {
        (n->prev ? n->prev->next : m_head) = n->next;
        (n->next ? n->next->prev : m_tail) = n->prev;
        --m_count;
        TYPE value = std::move(n->data);
        delete n;
        return value;
    }
    Node* m_head = nullptr;
    Node* m_tail = nullptr;
    int m_count = 0;
};

class CStringArray : public CArray<CString, LPCSTR> {};
class CUIntArray : public CArray<UINT, UINT> {};
class CDWordArray : public CArray<DWORD, DWORD> {};
class CPtrArray : public CArray<void*, void*> {};

class CStringList : public CList<CString, LPCSTR> {
public:
    using CList::CList;
};
class CPtrList : public CList<void*, void*> {
public:
    using CList::CList;
};
