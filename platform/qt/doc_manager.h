// Document templates and the document manager: which document class and view a kind of window
// shows, titles of new documents, opening, saving and closing documents with their frames, and
// the question before a modified document closes.
//
// TDoc is the program's document class. It provides, as the class library's document did:
//   bool OnNewDocument(); bool OnOpenDocument(const std::string&);
//   bool OnSaveDocument(const std::string&); bool IsModified() const;
//   const std::string& GetPathName() const; void SetPathName(const std::string&);
//   const std::string& GetTitle() const; void SetTitle(const std::string&);
// OnOpenDocument and OnSaveDocument report their own failures (message boxes).
#pragma once

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <QPointer>

#include "platform/base/command_ids.h"
#include "platform/base/ports.h"
#include "platform/base/text1252.h"
#include "platform/qt/child_frame.h"
#include "platform/qt/view.h"
#include "platform/base/command_target.h"
#include "platform/qt/mdi_frame.h"
#include "platform/qt/qt_ports.h"
#include "platform/qt/view.h"

namespace ko {

// The parts of a document string "\nName \nFile New name\nFilter name\n.ext\nType id\nType name".
enum DocStringIndex {
    windowTitle = 0,
    docName = 1,
    fileNewName = 2,
    filterName = 3,
    filterExt = 4,
    regFileTypeId = 5,
    regFileTypeName = 6,
};

std::string DocStringPart(const std::string& docString, int index);

// The file exists and no one may write it (no write permission bits).
bool IsReadOnlyFile(const std::string& path);

// A path as the document manager keeps it: absolute, with "." and ".." resolved.
std::string FullPath(const std::string& path);
// The title of a document read from or saved to `path`: its file name.
std::string FileTitle(const std::string& path);
// The name Save As suggests for a document with no file: its title with the default extension,
// without the characters a file name cannot hold.
std::string SuggestedFileName(const std::string& title, const std::string& ext);

template <class TDoc>
class CDocTemplate {
public:
    // Makes the view of a new frame for the document.
    using ViewFactory = std::function<CView*(TDoc& doc)>;

    CDocTemplate(int resourceId, std::string docString, const MenuSpec* menu, ViewFactory factory)
        : m_nIDResource(resourceId), m_strDocString(std::move(docString)), m_pMenu(menu),
          m_factory(std::move(factory)) {}

    std::string GetDocString(int index) const { return DocStringPart(m_strDocString, index); }
    int GetResourceId() const { return m_nIDResource; }
    const MenuSpec* GetMenu() const { return m_pMenu; }
    CView* CreateView(TDoc& doc) const { return m_factory ? m_factory(doc) : nullptr; }

    // The title of the next new document: the document name and the count of new documents
    // made so far plus one ("Korvell 1", "Korvell 2"...), or "Untitled" with no name.
    std::string DefaultTitle() const {
        const std::string name = GetDocString(docName);
        if (name.empty()) return "Untitled";
        return name + std::to_string(m_nUntitledCount + 1);
    }

    int m_nUntitledCount = 0;

private:
    int m_nIDResource;
    std::string m_strDocString;
    const MenuSpec* m_pMenu;
    ViewFactory m_factory;
};

template <class TDoc>
class CDocManager {
public:
    using Template = CDocTemplate<TDoc>;

    explicit CDocManager(CMDIFrameWnd* frame) : m_pFrame(frame) {}
    ~CDocManager() { CloseAllDocuments(); }
    CDocManager(const CDocManager&) = delete;
    CDocManager& operator=(const CDocManager&) = delete;

    // The template that File New and File Open use. Templates are owned by their creator.
    void AddDocTemplate(Template* tmpl) { m_templates.push_back(tmpl); }
    Template* DefaultTemplate() const { return m_templates.empty() ? nullptr : m_templates[0]; }
    void SetFrame(CMDIFrameWnd* frame) { m_pFrame = frame; }

    // A path opened or saved: the recent-file list takes it.
    std::function<void(const std::string& path)> onAddToRecentFileList;

    // ---- Opening

    // A new document (no path) or the document in `path` in a new frame of the default
    // template. A path that is already open activates that document's frame. Null when the
    // document cannot be made or read; the failure has been reported.
    TDoc* OpenDocumentFile(const std::string* path) {
        Template* tmpl = DefaultTemplate();
        if (!tmpl) return nullptr;
        std::string full;
        if (path) {
            full = FullPath(*path);
            if (Entry* open = FindByPath(full)) {
                if (!open->frames.empty()) m_pFrame->MDIActivate(open->frames.front());
                return open->doc.get();
            }
        }
        auto doc = std::make_unique<TDoc>();
        if (!path) {
            doc->SetTitle(tmpl->DefaultTitle());
            if (!doc->OnNewDocument()) return nullptr;
            ++tmpl->m_nUntitledCount;
        } else {
            CWaitCursor wait;
            if (!doc->OnOpenDocument(full)) return nullptr;
            SetPathName(*doc, full);
        }
        TDoc* opened = doc.get();
        m_entries.push_back(std::make_unique<Entry>());
        Entry& entry = *m_entries.back();
        entry.doc = std::move(doc);
        entry.tmpl = tmpl;
        AddDocumentCommands(entry);
        if (!CreateFrame(entry, *tmpl)) {
            CloseDocument(*opened);
            return nullptr;
        }
        return opened;
    }

    TDoc* OnFileNew() { return OpenDocumentFile(nullptr); }

    // File Open: the Open dialog, then the file chosen.
    TDoc* OnFileOpen() {
        Template* tmpl = DefaultTemplate();
        if (!tmpl) return nullptr;
        std::string path;
        if (!FileChooser().ChooseOpenFile("Open", tmpl->GetDocString(filterName), path))
            return nullptr;
        return OpenDocumentFile(&path);
    }

    // Another frame on an open document, with the given template's view (Window commands).
    CMDIChildWnd* CreateNewFrame(TDoc& doc, Template& tmpl) {
        Entry* entry = Find(doc);
        return entry ? CreateFrame(*entry, tmpl) : nullptr;
    }

    // ---- Saving and closing

    // The question before a modified document closes: "Save changes to <file or title>?"
    // Yes saves (false when saving fails or is cancelled), No goes on, Cancel stops.
    bool SaveModified(TDoc& doc) {
        if (!doc.IsModified()) return true;
        std::string name = doc.GetPathName().empty() ? doc.GetTitle() : Utf8ToCp1252(doc.GetPathName());
        switch (ShowMessage("Save changes to " + name + "?", kIconQuestion, kButtonsYesNoCancel)) {
        case IDCANCEL: return false;
        case IDYES: return DoFileSave(doc);
        default: return true;
        }
    }

    // File Save: to the document's file, or Save As when it has none or its file is read-only.
    bool DoFileSave(TDoc& doc) {
        if (doc.GetPathName().empty() || IsReadOnlyFile(doc.GetPathName()))
            return DoSave(doc, nullptr);
        const std::string path = doc.GetPathName();
        return DoSave(doc, &path);
    }

    // Save As (path null: the Save As dialog first). The document then has the new path and
    // title.
    bool DoSave(TDoc& doc, const std::string* path) {
        std::string target;
        if (path) {
            target = *path;
        } else {
            Entry* entry = Find(doc);
            const Template* tmpl = entry ? entry->tmpl : DefaultTemplate();
            const std::string ext = tmpl ? tmpl->GetDocString(filterExt) : std::string();
            target = doc.GetPathName().empty()
                         ? Cp1252ToUtf8(SuggestedFileName(doc.GetTitle(), ext))
                         : doc.GetPathName();
            if (!FileChooser().ChooseSaveFile("Save As", tmpl ? tmpl->GetDocString(filterName) : "",
                                              ext, target))
                return false;
        }
        target = FullPath(target);
        CWaitCursor wait;
        if (!doc.OnSaveDocument(target)) return false;
        SetPathName(doc, target);
        return true;
    }

    // Closes the document and all its frames, without asking.
    void CloseDocument(TDoc& doc) {
        for (auto it = m_entries.begin(); it != m_entries.end(); ++it) {
            if ((*it)->doc.get() != &doc) continue;
            Entry* entry = it->get();
            entry->closing = true;
            const std::vector<QPointer<CMDIChildWnd>> frames(entry->frames.begin(),
                                                              entry->frames.end());
            for (const auto& f : frames)
                if (f) f->CloseQuietly();
            m_entries.erase(it);  // deletes the document after its views
            m_pFrame->UpdateFrameTitle();
            return;
        }
    }

    // File Close: the question, then the document closes.
    bool OnFileClose(TDoc& doc) {
        if (!SaveModified(doc)) return false;
        CloseDocument(doc);
        return true;
    }

    // The question for every modified document, in opening order; false when one says Cancel
    // or fails to save.
    bool SaveAllModified() {
        for (TDoc* doc : Documents())
            if (!SaveModified(*doc)) return false;
        return true;
    }

    void CloseAllDocuments() {
        while (!m_entries.empty()) CloseDocument(*m_entries.front()->doc);
    }

    // ---- Looking up

    std::vector<TDoc*> Documents() const {
        std::vector<TDoc*> out;
        for (const auto& e : m_entries) out.push_back(e->doc.get());
        return out;
    }
    // The document of the active child frame, or null.
    TDoc* GetActiveDocument() const {
        CMDIChildWnd* active = m_pFrame->MDIGetActive();
        for (const auto& e : m_entries)
            for (CMDIChildWnd* f : e->frames)
                if (f == active) return e->doc.get();
        return nullptr;
    }
    std::vector<CMDIChildWnd*> FramesOf(const TDoc& doc) const {
        for (const auto& e : m_entries)
            if (e->doc.get() == &doc) return e->frames;
        return {};
    }
    Template* TemplateOf(const TDoc& doc) const {
        for (const auto& e : m_entries)
            if (e->doc.get() == &doc) return e->tmpl;
        return nullptr;
    }

    // The frames' captions: the title, and ":n" after it while a document has several frames.
    void UpdateFrameTitles(TDoc& doc) {
        Entry* entry = Find(doc);
        if (!entry) return;
        const QString title = FromCp1252(doc.GetTitle());
        const size_t n = entry->frames.size();
        for (size_t i = 0; i < n; ++i) {
            CMDIChildWnd* frame = entry->frames[i];
            CView* view = frame->GetActiveView();
            if (view && view->UpdateFrameCaption()) continue;  // a list names its frame itself
            frame->setWindowTitle(n > 1 ? title + ":" + QString::number(i + 1) : title);
        }
        m_pFrame->UpdateFrameTitle();
    }

private:
    struct Entry {
        std::unique_ptr<TDoc> doc;
        Template* tmpl = nullptr;
        std::vector<CMDIChildWnd*> frames;
        CCmdTarget commands;  // the document's own commands: Close, Save, Save As
        bool closing = false;

        ~Entry() {
            // Any frame still open goes before the document it shows.
            const std::vector<QPointer<CMDIChildWnd>> left(frames.begin(), frames.end());
            for (const auto& f : left)
                if (f) f->CloseQuietly();
        }
    };

    Entry* Find(const TDoc& doc) const {
        for (const auto& e : m_entries)
            if (e->doc.get() == &doc) return e.get();
        return nullptr;
    }

    Entry* FindByPath(const std::string& full) const {
        std::error_code ec;
        for (const auto& e : m_entries) {
            const std::string& p = e->doc->GetPathName();
            if (p.empty()) continue;
            if (p == full || std::filesystem::equivalent(p, full, ec)) return e.get();
        }
        return nullptr;
    }

    void SetPathName(TDoc& doc, const std::string& full) {
        doc.SetPathName(full);
        doc.SetTitle(Utf8ToCp1252(FileTitle(full)));
        UpdateFrameTitles(doc);
        if (onAddToRecentFileList) onAddToRecentFileList(full);
    }

    void AddDocumentCommands(Entry& entry) {
        TDoc* doc = entry.doc.get();
        entry.commands.OnCommand(ID_FILE_CLOSE, [this, doc] { OnFileClose(*doc); });
        entry.commands.OnCommand(ID_FILE_SAVE, [this, doc] { DoFileSave(*doc); });
        entry.commands.OnCommand(ID_FILE_SAVE_AS, [this, doc] { DoSave(*doc, nullptr); });
    }

    CMDIChildWnd* CreateFrame(Entry& entry, Template& tmpl) {
        CView* view = tmpl.CreateView(*entry.doc);
        if (!view) return nullptr;
        auto* frame = new CMDIChildWnd;
        frame->SetView(view);
        frame->SetMenu(tmpl.GetMenu());
        frame->SetDocumentTarget(&entry.commands);
        TDoc* doc = entry.doc.get();
        frame->onCanClose = [this, doc](CMDIChildWnd* f) {
            // Closing a document's last frame closes the document.
            const std::vector<CMDIChildWnd*> frames = FramesOf(*doc);
            return frames.size() > 1 || SaveModified(*doc);
        };
        frame->onDestroyed = [this, doc](CMDIChildWnd* f) { OnFrameDestroyed(*doc, f); };
        entry.frames.push_back(frame);
        UpdateFrameTitles(*doc);
        view->OnInitialUpdate();
        m_pFrame->AddChildFrame(frame);
        return frame;
    }

    void OnFrameDestroyed(TDoc& doc, CMDIChildWnd* frame) {
        Entry* entry = Find(doc);
        if (!entry) return;
        std::erase(entry->frames, frame);
        if (entry->closing) return;
        if (entry->frames.empty()) {
            CloseDocument(doc);
        } else {
            UpdateFrameTitles(doc);
        }
    }

    CMDIFrameWnd* m_pFrame;
    std::vector<Template*> m_templates;
    std::vector<std::unique_ptr<Entry>> m_entries;
};

}  // namespace ko
