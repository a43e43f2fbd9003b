/*
 * Implements the shared list body: copies share one body and raise its reference count, every
 * changing call runs Detach first so a shared body is copied before it is touched, and the last
 * list to release a body deletes its nodes and then the body.
 */
#include "pm/pmutil/zlist.h"

#include "pm/pmutil/zexcept.h"

ZListNode::ZListNode(ZListNode* prev, ZListNode* next) : prev_(prev), next_(next) {
    if (prev_) prev_->next_ = this;
    if (next_) next_->prev_ = this;
}

ZListNode::~ZListNode() {
    if (prev_) prev_->next_ = next_;
    if (next_) next_->prev_ = prev_;
}

ZList::ZList() : body_(new ZListBody) {}

ZList::ZList(const ZList& other) : body_(other.body_) { ++body_->refCount; }

ZList& ZList::operator=(const ZList& other) {
    if (body_ != other.body_) {
        // The other body's count is raised before Release drops this one's share, so the body
        // being taken cannot reach zero on the way.
        ++other.body_->refCount;
        Release();
        body_ = other.body_;
    }
    return *this;
}

ZList::~ZList() { Release(); }

void ZList::Release() {
    if (--body_->refCount > 0) return;
    ZListNode* node = body_->first;
    while (node) {
        // Read before the delete: each node's destructor rewrites its neighbours' links, and the
        // next node would be lost afterwards.
        ZListNode* next = node->next_;
        delete node;
        node = next;
    }
    delete body_;
    body_ = nullptr;
}

void ZList::TakeNewBody() {
    // Allocating before Release means a failed allocation leaves this list still holding its old
    // body.
    ZListBody* fresh = new ZListBody;
    Release();
    body_ = fresh;
}

void ZList::AddTail(ZListNode* node) {
    Detach();
    node->prev_ = body_->last;
    node->next_ = nullptr;
    if (body_->last) body_->last->next_ = node;
    body_->last = node;
    if (!body_->first) body_->first = node;
    ++body_->nodeCount;
}

void ZList::RemoveHead() {
    Detach();
    const int nodeCount = body_->nodeCount;
    ZASSERT( nodeCount > 0 );
    ZListNode* head = body_->first;
    body_->first = head->next_;
    delete head;  // unlinks itself from the new first node
    // The first pointer is already null once the only node goes, but the last pointer still points
    // at the deleted node and must be cleared here.
    if (--body_->nodeCount == 0) {
        body_->first = nullptr;
        body_->last = nullptr;
    }
}

ZListNode* ZList::First() {
    Detach();
    return body_->first;
}
