// ZList: a doubly linked list whose body is shared between copies and copied on the first change
// (copy on write through the virtual Detach). ZTemplateList<T> holds values of one type.
#pragma once

#include <iterator>

// A node links itself in between two neighbours when made that way, and unlinks itself when
// destroyed.
class ZListNode {
public:
    ZListNode() = default;
    ZListNode(ZListNode* prev, ZListNode* next);
    ZListNode(const ZListNode&) = delete;
    ZListNode& operator=(const ZListNode&) = delete;
    virtual ~ZListNode();

    ZListNode* Prev() const { return prev_; }
    ZListNode* Next() const { return next_; }

private:
    friend class ZList;
    ZListNode* prev_ = nullptr;
    ZListNode* next_ = nullptr;
};

struct ZListBody {
    int nodeCount = 0;
    ZListNode* first = nullptr;
    ZListNode* last = nullptr;
    int refCount = 1;
};

class ZList {
public:
    ZList();
    // A copy shares the body until one of them changes.
    ZList(const ZList& other);
    ZList& operator=(const ZList& other);
    virtual ~ZList();

    // Makes the body this list's own: when it is shared, takes a fresh body holding copies of the
    // nodes, in order.
    virtual void Detach() = 0;

    // Takes ownership of an unlinked node and makes it the last.
    void AddTail(ZListNode* node);
    // Deletes the first node; the list must not be empty.
    void RemoveHead();
    bool IsEmpty() const { return body_->nodeCount == 0; }
    int GetCount() const { return body_->nodeCount; }

    // Walking: the first node (after Detach for the changing form) and then the Next links.
    ZListNode* First();
    const ZListNode* First() const { return body_->first; }
    const ZListNode* Last() const { return body_->last; }

    // For tests and diagnostics: whether this list shares its body with another.
    bool IsShared() const { return body_->refCount > 1; }

protected:
    // Drops this list's share of the body (deleting it when it was the last) and starts a new,
    // empty one.
    void TakeNewBody();

private:
    void Release();
    ZListBody* body_;
};

template <class T>
class ZTemplateNode : public ZListNode {
public:
    explicit ZTemplateNode(const T& value) : value(value) {}
    ZTemplateNode(const T& value, ZListNode* prev, ZListNode* next)
        : ZListNode(prev, next), value(value) {}
    T value;
};

template <class T>
class ZTemplateList : public ZList {
public:
    using Node = ZTemplateNode<T>;

    ZTemplateList() = default;
    ZTemplateList(const ZTemplateList&) = default;
    ZTemplateList& operator=(const ZTemplateList&) = default;

    void Detach() override {
        if (!IsShared()) return;
        // The old body stays alive: the other sharers hold it.
        const ZListNode* old = static_cast<const ZList&>(*this).First();
        TakeNewBody();
        for (; old; old = old->Next()) {
            if (auto* node = dynamic_cast<const Node*>(old)) ZList::AddTail(new Node(node->value));
        }
    }

    void AddTail(const T& value) { ZList::AddTail(new Node(value)); }
    // The first value; the list must not be empty.
    const T& Head() const { return static_cast<const Node*>(ZList::First())->value; }

    class const_iterator {
    public:
        using iterator_category = std::forward_iterator_tag;
        using value_type = T;
        using difference_type = std::ptrdiff_t;
        using pointer = const T*;
        using reference = const T&;
        explicit const_iterator(const ZListNode* node = nullptr) : node_(node) { Skip(); }
        reference operator*() const { return static_cast<const Node*>(node_)->value; }
        pointer operator->() const { return &**this; }
        const_iterator& operator++() {
            node_ = node_->Next();
            Skip();
            return *this;
        }
        const_iterator operator++(int) {
            const_iterator old = *this;
            ++*this;
            return old;
        }
        bool operator==(const const_iterator& other) const { return node_ == other.node_; }

    private:
        void Skip() {
            while (node_ && !dynamic_cast<const Node*>(node_)) node_ = node_->Next();
        }
        const ZListNode* node_;
    };
    const_iterator begin() const { return const_iterator(ZList::First()); }
    const_iterator end() const { return const_iterator(); }
};
