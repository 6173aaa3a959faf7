// Internal classes of the geometry library: frames, the art model, the
// documents, the command objects, the data-access singleton, the reference
// table and the curve engine. Not installed; callers use ZrGeometry.h.
#pragma once

#include "ZrGeometry.h"

#include <deque>
#include <list>
#include <map>
#include <memory>
#include <new>
#include <stdexcept>
#include <string>
#include <unordered_set>
#include <vector>

// ---------------------------------------------------------------- frames

// Thrown by Exception() into the innermost resumable frame; caught only by ZrFramed.
struct ZrRaised {
    // Holds the code given to Exception(); ZrFramed turns it back into an ordinary return value.
    uint64_t code;
};

// The pairs written in comments as (5, 13) or (9, 29) are these two arguments in order: class
// first, then reason.
inline uint64_t ZrCode(uint32_t cls, uint32_t reason) { return gMakeErrCode(cls, reason); }

// Runs body inside a resumable frame: a code raised into it ends the body and
// is returned; nothing thrown inside leaves.
template <class F>
uint64_t ZrFramed(F&& body) {
    ZrExceptionFrame frame;
    frame.resumable = 1;
    // Links the frame as the innermost one. The frame lives on this function's stack, so each way
    // out has to unlink it; otherwise the context would keep pointing at a dead object.
    PushExceptionInfo(&frame);
    try {
        body();
    } catch (const ZrRaised& raised) {
        return raised.code;  // Exception() already closed the frame
    } catch (const std::out_of_range&) {
        // A standard library exception did not pass through Exception(), so the frame is still
        // linked here. Going back to the saved link drops it together with any frame that body
        // pushed on top and left behind.
        g_ExceptionContext.innermost = frame.link;
        return kZrErrMapRange;
    } catch (const std::bad_alloc&) {
        g_ExceptionContext.innermost = frame.link;
        return kZrErrNoMemory;
    } catch (const std::length_error&) {
        // Thrown when a string or vector is asked to grow past max_size(); callers see the same
        // code as for bad_alloc.
        g_ExceptionContext.innermost = frame.link;
        return kZrErrNoMemory;
    } catch (...) {
        // Not ours (a caller's visitor threw): keep the frame stack whole and let it pass.
        g_ExceptionContext.innermost = frame.link;
        throw;
    }
    // Reached when body ran to its end, or returned early by itself: a plain return inside the
    // lambda counts as success and yields 0.
    PopExceptionInfo(&frame);
    return 0;
}

// ---------------------------------------------------------------- model

class CZrKIFMemoryData;

// The id, the number with its name, the V-cut pair and the flute direction are set by separate
// calls of CZrDataAccess. A record made by one of them therefore holds the defaults below for the
// parts that the others cover.
struct ZrPATHELEMENT {
    int64_t id = -1;
    int32_t number = 0;
    std::string name;
    int16_t vcutFirst = -1;
    int16_t vcutSecond = 0;
    int16_t fluteDirection = 0;
};

// Owns its element through unique_ptr, which makes the record movable but not copyable: code that
// duplicates an art has to clone the element explicitly. A null element means that no element data
// is held.
struct ZrPATHPROP {
    int16_t attribute = 0;
    int16_t startSegment = 0;
    std::unique_ptr<ZrPATHELEMENT> element;
};

// The fixed int16_t base lets these values pass as the type returned by GetArtType(). Code
// branches on them before it casts, so a class that reports the wrong value would be cast to the
// wrong type.
enum : int16_t {
    kZrLayer = 0,
    kZrGroup = 1,
    kZrBezierType = 2,
    kZrCompound = 3,
    kZrPathType = 4,
    kZrArcType = 5,
    kZrSplineType = 6,
    kZrComponentType = 7
};

// Node of the art tree. A container lists its children by raw pointer and the child points back
// through parent_; the two links are stored separately, so code that moves an art has to update
// both.
class CZrArt {
  public:
    using ChildList = std::list<CZrArt*>;
    using Position = ChildList::iterator;

    CZrArt() = default;
    CZrArt(const CZrArt& other);
    // Assignment would overwrite the parent link and the list bookkeeping of an art that is
    // already placed, so duplicates can be made by construction only.
    CZrArt& operator=(const CZrArt&) = delete;
    virtual ~CZrArt();

    // The code selects where the child goes. ZrPlaceArt passes 3 or 2 together with a position,
    // and 0 or 1 to the overload without one. It sets the child's parent itself after the call.
    virtual void AddChild(short code, Position position, CZrArt* child) = 0;
    virtual void AddChild(short code, CZrArt* child) = 0;
    virtual CZrArt* GetChild(short code, Position position) = 0;
    virtual CZrArt* GetChild(short code) = 0;
    virtual void DeleteChild(Position position) = 0;
    // Turns a child pointer into the position that the calls above need, so that callers can work
    // with handles and leave the list iterators to the container.
    virtual Position GetArtIterator(const CZrArt* child) = 0;
    // A class that does not override this reports 7, the general component type.
    virtual int16_t GetArtType() const { return kZrComponentType; }
    // The base version succeeds without touching the rectangle, so a caller must not read the
    // result as filled unless the art's class overrides this, as CZrPath does.
    virtual uint64_t CalculateBoudingBox(ZRRECT*) { return 0; }

    CZrArt* GetParent() const { return parent_; }
    // Changes the back pointer alone; no child list is touched, neither that of the old parent nor
    // that of the new one.
    void SetParent(CZrArt* parent) { parent_ = parent; }
    // Stores the box as given. Nothing is recalculated when children or points change, so the
    // stored box is as fresh as the last call.
    void SetBoundingBox(const ZRRECT* box) { box_ = *box; }
    uint64_t GetBoundingBox(ZRRECT* box) const;
    void GetArtMatrix(ZRKIFMATRIX* m) const { *m = matrix_; }
    void SetArtMatrix(const ZRKIFMATRIX* m) { matrix_ = *m; }
    const ZRKIFMATRIX& Matrix() const { return matrix_; }
    void GetArtInfo(int64_t* info) const { *info = artInfo_; }
    void SetArtInfo(int64_t info) { artInfo_ = info; }
    int32_t GetMemFlag() const { return memFlag_; }
    // One way: the class has no method that puts the flag back to 0.
    void SetMemFlag() { memFlag_ = 1; }
    uint64_t GetArtTag(const std::string& key, std::string& value) const;
    uint64_t SetArtTag(const std::string& key, const std::string& value);
    // The property record when this art owns one, else null.
    ZrPATHPROP* OwnedProp() const;

    template <class List>
    static void DeleteArts(List& list) {
        // The loop runs over the list itself, so a destructor started by delete must not add to or
        // remove from this same list. Until clear() the list holds pointers to arts that are
        // already gone.
        for (CZrArt* art : list) delete art;
        list.clear();
    }

    // Bookkeeping: an art that lies in no container list sits in a document's
    // detached set, which destroys it with the document.
    CZrKIFMemoryData* detachedIn = nullptr;
    // Number of reference-map registrations; the maps forget the art when it dies.
    int32_t refCount = 0;
    // Where the art sits in its container's list, so that a walk of siblings
    // does not search the list at every step; meaningful only while listOwner
    // is that container (set and cleared by the container alone).
    const CZrArt* listOwner = nullptr;
    // Caching an iterator works because std::list keeps iterators valid while other elements are
    // inserted or erased. This one goes stale when the art itself leaves the list, which is why
    // listOwner has to be cleared at that moment.
    Position listPosition{};

  private:
    CZrArt* parent_ = nullptr;
    ZRRECT box_{};
    ZRKIFMATRIX matrix_{};
    int64_t artInfo_ = 0;
    std::map<std::string, std::string> tags_;
    int32_t memFlag_ = 0;
};

// Child-list protocol shared by layers, groups, compounds and paths.
class CZrContainer : public CZrArt {
  public:
    CZrContainer() = default;
    // Copies the CZrArt part and leaves children_ empty. The list holds raw pointers, so copying
    // it would put the same children into two containers. Whoever wants a deep copy has to copy
    // and add the children one at a time.
    CZrContainer(const CZrContainer& other) : CZrArt(other) {}
    ~CZrContainer() override;

    void AddChild(short code, Position position, CZrArt* child) override;
    void AddChild(short code, CZrArt* child) override;
    CZrArt* GetChild(short code, Position position) override;
    CZrArt* GetChild(short code) override;
    void DeleteChild(Position position) override;
    Position GetArtIterator(const CZrArt* child) override;

    // This is the live list, not a snapshot. A caller whose loop may change the container has to
    // copy the pointers first, as ZrWalkPaths does.
    const ChildList& Children() const { return children_; }
    // Unlinks every child without destroying it (they belong elsewhere now).
    void ReleaseChildren() {
        // The test on listOwner matters when a child has already been added to another container:
        // its owner and cached position then describe the new list and must survive. Parent
        // pointers and detached sets are left as they are, so the caller has to settle those.
        for (CZrArt* child : children_)
            if (child->listOwner == this) child->listOwner = nullptr;
        children_.clear();
    }

  protected:
    // Decides which art types may become children. Layers and groups admit any art, a compound
    // admits paths alone, and CZrPath has its own rule.
    virtual bool Accepts(const CZrArt* child) const = 0;
    // List order is sibling order, and ZrWalkPaths visits in this order, so moving a child within
    // the list changes the sequence in which visitors see it.
    ChildList children_;
};

class CZrLayer : public CZrContainer {
  public:
    int16_t GetArtType() const override { return kZrLayer; }
    void DeleteChild(Position position) override;
    void SetLayerName(const std::string& name) { name_ = name; }
    const std::string& GetLayerName() const { return name_; }
    uint64_t SetColor(const ZRCOLOR* colour, const std::string& name);
    uint64_t SetColorName(const std::string& name);
    uint64_t GetColor(ZRCOLOR* colour) const;
    uint64_t GetColorName(std::string* name) const;

  protected:
    bool Accepts(const CZrArt*) const override { return true; }

  private:
    // Starts null, so a layer that has no colour can be told from one whose colour components are
    // all zero.
    std::unique_ptr<ZRCOLOR> colour_;
    std::string name_;
};

class CZrGroup : public CZrContainer {
  public:
    CZrGroup() = default;
    // The field selected is not named in the initialiser list, so a copied group starts with 0
    // even when its source held another value.
    CZrGroup(const CZrGroup& other) : CZrContainer(other) {}
    int16_t GetArtType() const override { return kZrGroup; }
    int32_t selected = 0;

  protected:
    bool Accepts(const CZrArt*) const override { return true; }
};

class CZrCompound : public CZrContainer {
  public:
    CZrCompound() = default;
    CZrCompound(const CZrCompound& other) : CZrContainer(other) {}
    int16_t GetArtType() const override { return kZrCompound; }
    void BoundingBoxSort();

  protected:
    // Refuses layers, groups, nested compounds and bare components, so code that goes through the
    // children of a compound may rely on finding type 4.
    bool Accepts(const CZrArt* child) const override { return child->GetArtType() == kZrPathType; }
};

class CZrPath : public CZrContainer {
  public:
    CZrPath() = default;
    CZrPath(const CZrPath& other);
    ~CZrPath() override;
    int16_t GetArtType() const override { return kZrPathType; }
    uint64_t CalculateBoudingBox(ZRRECT* box) override;

    uint64_t GetColor(short slot, ZRCOLOR* colour, int* present) const;
    uint64_t GetColorName(short slot, std::string* name) const;
    uint64_t SetColorAttr(short slot, short kind);
    uint64_t SetColor(short slot, const ZRCOLOR* colour, const std::string& name);
    uint64_t SetColorName(short slot, const std::string& name);

    void GetArcBounds(const ZRARCPOINT& arc, ZRPOINT end, ZRRECT* out) const;
    uint64_t GetSegmentCount(long* count) const;
    uint64_t GetComponentCount(long* count) const;
    void GetPathArea(double* area);

    int32_t clockwise = 0;
    int32_t closed = 0;

  protected:
    bool Accepts(const CZrArt* child) const override;

  private:
    // Both start null, which marks an unset colour. As unique_ptr members they also rule out a
    // default copy, so the copy constructor of the path has to be written by hand and must keep up
    // with added fields.
    std::unique_ptr<ZRCOLOR> slot1_;
    std::unique_ptr<ZRCOLOR> slot2_;
};

struct tagCenter {
    ZRPOINT first;
    ZRPOINT second;
    ZRPOINT third;
    ZRPOINT center;
};
int16_t ZrGetCenter(tagCenter& t);
void ZrRectUnion(const ZRRECT* a, const ZRRECT* b, ZRRECT* out);

// Base of the leaves of the tree. It answers the child protocol with empty operations so that
// callers can treat any art alike: an added child is dropped without an error, and a lookup gives
// null.
class CZrPathComponent : public CZrArt {
  public:
    CZrPathComponent() = default;
    CZrPathComponent(const CZrPathComponent& other) : CZrArt(other) {}
    void AddChild(short, Position, CZrArt*) override {}
    void AddChild(short, CZrArt*) override {}
    CZrArt* GetChild(short, Position) override { return nullptr; }
    CZrArt* GetChild(short) override { return nullptr; }
    void DeleteChild(Position) override {}
    // An iterator can be compared only with iterators of the same list, so none_ exists to supply
    // a valid end position. It stays empty, and the result must not be dereferenced.
    Position GetArtIterator(const CZrArt*) override { return none_.end(); }
    virtual long GetSegmentCount() const = 0;

  private:
    ChildList none_;
};

// Declares no copy constructor, so the implicit one copies the points, the start handle and the
// saved fields along with the base part. A field added here is copied without further work.
class CZrBezier : public CZrPathComponent {
  public:
    int16_t GetArtType() const override { return kZrBezierType; }
    // Counts stored records, not the pieces between them: a curve with 4 points answers 4,
    // although an open curve through them has 3 pieces.
    long GetSegmentCount() const override { return static_cast<long>(points.size()); }

    void AddPoint(const ZRBEZIERPOINT* p) { points.push_back(*p); }
    void AddPoint(long index, const ZRBEZIERPOINT* p);
    uint64_t GetPoint(long index, ZRBEZIERPOINT* p) const;
    void ReplaceBezier(long index, const ZRBEZIERPOINT* p);
    long GetPreSegmentNumber(long n) const;
    long GetNextSegmentNumber(long n) const;
    void SetStartInPoint(ZRPOINT p) { startIn = p; }
    uint64_t SetMark(long index, uint8_t bits);
    uint64_t InitMark(long index, uint8_t value);
    uint64_t GetMark(long index, uint8_t* value) const;
    void ReversePoint();
    void SortPoint(long index, int closed);
    void RotatePoint(long index, int unused);

    // An append may move the storage, so a pointer or reference to an element does not survive
    // AddPoint. The order of the elements is the order along the curve, with positions counted
    // from 0.
    std::vector<ZRBEZIERPOINT> points;
    ZRPOINT startIn{};
    ZRPOINT saved{};
    int32_t savedFlag = 0;
};

class CZrArc : public CZrPathComponent {
  public:
    int16_t GetArtType() const override { return kZrArcType; }
    long GetSegmentCount() const override { return static_cast<long>(records.size()); }
    void AddPoint(const ZRARCPOINT* r) { records.push_back(*r); }
    uint64_t GetPoint(long index, ZRARCPOINT* r) const;
    std::vector<ZRARCPOINT> records;
};

class CZrSpline : public CZrPathComponent {
  public:
    int16_t GetArtType() const override { return kZrSplineType; }
    long GetSegmentCount() const override { return static_cast<long>(points.size()); }
    void AddPoint(const ZRPOINT* p) { points.push_back(*p); }
    uint64_t GetPoint(long index, ZRPOINT* p) const;
    std::vector<ZRPOINT> points;
};

// ---------------------------------------------------------------- documents

class CZrKIFData {
  public:
    // The data-access object owns its documents through pointers to this base, so the destructor
    // must be virtual for the arts of a derived document to be released.
    virtual ~CZrKIFData() = default;
    virtual void SetBoundingBox(const ZRRECT*) = 0;
    virtual ZRRECT GetBoundingBox() = 0;
    virtual void SetArtsBoundingBox(const ZRRECT*) = 0;
    virtual ZRRECT GetArtsBoundingBox() = 0;
};

class CZrKIFMemoryData : public CZrKIFData {
  public:
    CZrKIFMemoryData() = default;
    // The document holds raw pointers to arts that it destroys. A copy would hold the same
    // pointers and destroy them a second time.
    CZrKIFMemoryData(const CZrKIFMemoryData&) = delete;
    CZrKIFMemoryData& operator=(const CZrKIFMemoryData&) = delete;
    ~CZrKIFMemoryData() override;

    void SetBoundingBox(const ZRRECT* r) override { docBox_ = *r; }
    // The document box and the arts box are two independent stored values; setting one does not
    // change the other, and neither is derived from the layers here.
    ZRRECT GetBoundingBox() override { return docBox_; }
    void SetArtsBoundingBox(const ZRRECT* r) override { artsBox_ = *r; }
    ZRRECT GetArtsBoundingBox() override { return artsBox_; }

    uint64_t GetLayerCount(short* count) const;
    uint64_t GetLayer(short index, void** layer) const;
    uint64_t SetLayer(short code, CZrArt* reference, CZrLayer* layer);
    uint64_t DeleteLayer(void* layer);
    // Placement codes 0 and 3 use this index to find the layer that receives an art.
    short CurrentLayerIndex() const { return currentLayer_; }
    const std::vector<CZrLayer*>& Layers() const { return layers_; }

    // Takes a new or unlinked art into the detached set.
    void Detach(CZrArt* art);

  private:
    std::vector<CZrLayer*> layers_;
    short currentLayer_ = 0;
    ZRRECT docBox_{};
    ZRRECT artsBox_{};
    // Mirrors CZrArt::detachedIn: an art in this set points back to the document, so both must
    // change together. A hash set lets an art be taken out without a search through all detached
    // arts.
    std::unordered_set<CZrArt*> detached_;
    friend void ZrAttach(CZrArt* art);
};

// The art is now in a container list (or in the document's layers).
void ZrAttach(CZrArt* art);
// The art left its container list: the active document keeps it until it dies.
void ZrDetach(CZrArt* art);

// ---------------------------------------------------------------- commands

uint64_t ZrPlaceArt(short placement, CZrArt* reference, CZrArt* art);
// A new art joins the document's detached set, is answered through out, then
// placed; a placement error is raised.
void ZrAdoptArt(CZrKIFMemoryData& doc, CZrArt* created, short placement, void* reference, void** out);

// Keeps no data of its own; the work goes to the active document. Each handle is a void* that
// holds a CZrArt*, so a derived pointer has to be converted to CZrArt* before it becomes a handle.
class CZrLayerCmd {
  public:
    virtual ~CZrLayerCmd() = default;
    uint64_t CreateLayer(short code, void* reference, void** layer);
    uint64_t DeleteLayer(void* layer);
    uint64_t GetLayerName(void* layer, std::string* name);
    uint64_t GetLayer(short index, void** layer);
    uint64_t GetLayer(const std::string& name, void** layer);
    uint64_t SetLayerName(void* layer, const std::string& name);
};

class CZrArtCmd {
  public:
    virtual ~CZrArtCmd() = default;
    uint64_t CreateArt(short type, short placement, void* reference, void** art);
    uint64_t CopyArt(short type, short placement, void* reference, void* source, void** copy);
    uint64_t DeleteArt(void** art);
    uint64_t ReOrderArt(short placement, void* reference, void* art);
    uint64_t GetArtParent(void* art, void** parent);
    uint64_t GetArtFirstChild(void* art, void** child);
    uint64_t GetArtSibling(void* art, void** next);
    uint64_t GetArtPreSibling(void* art, void** previous);
    uint64_t GetArtType(void* art, short* type);
    uint64_t GetArtMatrix(void* art, ZRKIFMATRIX* m);
    uint64_t SetArtMatrix(void* art, const ZRKIFMATRIX* m);
    uint64_t GetBoundingBox(void* art, ZRRECT* box);
    uint64_t SetBoundingBox(void* art, const ZRRECT* box);
    uint64_t GetArtsBoundsByFlag(ZRRECT* bounds, uint8_t flags, int all);
    uint64_t GetArtsBoundsByKey(ZRRECT* bounds, const char* key);
    uint64_t GetArtTag(void* art, const char* key, std::string* value);
    uint64_t SetArtTag(void* art, const char* key, const char* value);
    uint64_t GetArtColor(short slot, void* art, ZRCOLOR* colour, int* present);
    uint64_t SetArtColor(void* art, short slot, const ZRCOLOR* colour, const std::string& name);
    uint64_t GetArtColorName(short slot, void* art, std::string* name);
    uint64_t SetArtColorName(short slot, void* art, const std::string& name);
    uint64_t ConvertCompoundToGroup(void* group, void* compound);
    uint64_t CheckTombo(short map);
    uint64_t GetArtInfo(void* art, int64_t* info);
    uint64_t SetArtInfo(void* art, int64_t info);
    uint64_t SetMemFlag(void* art);
    int GetMemFlag(void* art);

    // Static functions can be passed as plain callbacks, but they have no this pointer, so
    // whatever they need to update has to arrive through data.
    static uint64_t CheckMaxBounds(void* data, void* art);
    static uint64_t CheckMaxBoundsOnlyPath(void* data, void* art);
    static uint64_t JudgeTomboAndSetTag(void* data, void* art);

  private:
    void Take(void* art);
    template <class Trace>
    uint64_t AccumulateBounds(ZRRECT* bounds, Trace&& trace);
    // These two fields live as long as the command object, so values from one call are still
    // present at the next until something resets them. Overlapping accumulations on one object
    // would mix their results.
    int32_t found_ = 0;
    ZRRECT rect_{};
};

class CZrPathCmd {
  public:
    virtual ~CZrPathCmd() = default;
    uint64_t CopyPath(void* source, short placement, void* reference, void** copy);
    uint64_t GetBezierPoint(void* bezier, long index, ZRBEZIERPOINT* p);
    uint64_t SetBezierPoint(void* bezier, const ZRBEZIERPOINT* p);
    uint64_t SetBezierPoint(void* bezier, long index, const ZRBEZIERPOINT* p);
    uint64_t ReplaceBezierPoint(void* bezier, long index, const ZRBEZIERPOINT* p);
    long GetBezierPreSegmentNo(void* bezier, long n);
    long GetBezierNextSegmentNo(void* bezier, long n);
    uint64_t GetSplinePoint(void* spline, long index, ZRPOINT* p);
    uint64_t SetSplinePoint(void* spline, const ZRPOINT* p);
    uint64_t GetArcPoint(void* arc, long index, ZRARCPOINT* r);
    uint64_t SetArcPoint(void* arc, const ZRARCPOINT* r);
    uint64_t GetPathSegmentCount(void* art, long* count);
    uint64_t GetPathClosed(void* art, int* closed);
    uint64_t SetPathClosed(void* art, int closed);
    uint64_t GetPathClockWise(void* art, int* clockwise);
    uint64_t SetPathClockWise(void* art, int clockwise);
    uint64_t ReverseBezierPoint(void* art);
    uint64_t SortBezierPoint(void* art, long index, int closed);
    uint64_t RotateBezierPoint(void* art, long index, int unused);
    uint64_t SetBezierStartInPoint(void* art, ZRPOINT p);
    uint64_t CalculateBoudingBox(void* art, ZRRECT* box);
    uint64_t SetSelect(void* art, int selected);
    uint64_t GetSelect(void* art, int* selected);
};

// Component record access with the index checked; raise kZrErrIndexRange.
void ZrCheckIndex(long index, long count);
// The art as a Bézier component, or raise (5, 13) for null and (5, 14) otherwise.
CZrBezier* ZrBezierOf(void* art);

// ---------------------------------------------------------------- data access

class CZrDataAccess {
  public:
    virtual ~CZrDataAccess();
    // Callers fetch the instance anew at each use and do not delete it. With the constructor
    // private, this is the way in for code outside the class.
    static CZrDataAccess* CreateInstance();

    void _GetLibVersion(int16_t* major, int16_t* minor, int16_t* revision) const;
    void _SetUseLibVersion(int16_t major, int16_t minor);
    void _GetUseLibVersion(int16_t* major, int16_t* minor) const;
    uint64_t SetProgressFunction(ZrProgress1, ZrProgress2, ZrProgress3, ZrProgress4, ZrProgress5);

    uint64_t CreateDocument(int16_t mode, int16_t* index);
    // The mode belongs to the data-access object as a whole, not to a single document, so the
    // answer does not depend on which document is active.
    int16_t GetKIFExtractAttr() const { return mode_; }
    int16_t GetActiveDocumentIndex() const { return active_; }
    uint64_t SetActivateDocument(int16_t index);
    void DeleteActiveDocument();
    void DeleteAllDocuments();
    uint64_t SetDocumentBoundingBox(const ZRRECT* r);
    uint64_t GetDocumentBoundingBox(ZRRECT* r);
    uint64_t SetArtsBoundingBox(const ZRRECT* r);
    uint64_t GetArtsBoundingBox(ZRRECT* r);
    uint64_t GetLayerCount(int16_t* count);
    // The active document, or null.
    CZrKIFMemoryData* ActiveDocument() const;
    // The active document, or raise (9, 29).
    CZrKIFMemoryData& RequireActiveDocument() const;
    // Removes the layer from whichever document lists it.
    void UnlistLayer(CZrArt* layer);

    // Property records.
    uint64_t GetPathAttrFlag(void* art, uint8_t* flags);
    uint64_t GetPathAttribute(void* art, int16_t* attribute);
    uint64_t SetPathAttrFlag(void* art, uint8_t flags);
    uint64_t SetPathAttribute(void* art, int16_t bits);
    uint64_t SetPathStartSegment(void* art, int16_t segment);
    uint64_t GetPathStartSegment(void* art, int16_t* segment);
    uint64_t SetPathElement(void* art, int64_t id);
    uint64_t SetPathElement(void* art, int32_t number, const std::string& name);
    uint64_t SetPathElementAtVCut(void* art, int16_t first, int16_t second);
    uint64_t SetPathElementAtFluteDirection(void* art, int16_t direction);
    uint64_t GetPathElement(void* art, int64_t& id);
    uint64_t GetPathElement(void* art, int32_t& number, std::string& name);
    uint64_t GetPathElementAtVCut(void* art, int16_t& first, int16_t& second);
    uint64_t GetPathElementAtFluteDirection(void* art, int16_t& direction);

    uint64_t SetCmykColor(void* art, int16_t slot, uint8_t c, uint8_t m, uint8_t y, uint8_t k, const std::string& name);
    uint64_t SetRgbColor(void* art, int16_t slot, uint8_t r, uint8_t g, uint8_t b, const std::string& name);
    uint64_t SetGradientColor(void* art, int16_t slot, const std::string& name);
    uint64_t SetPatternColor(void* art, int16_t slot, const std::string& name);

    uint64_t TracePath(void* root, uint8_t mask, void* data, ZrVisitor visitor);

  private:
    CZrDataAccess() = default;
    ZrPATHPROP* PropOf(void* art, bool create);
    // The element hangs from the property record, so a path needs that record before it can have
    // an element.
    ZrPATHELEMENT* ElementOf(void* art, bool create);

    ZrProgress1 progress1_ = nullptr;
    ZrProgress2 progress2_ = nullptr;
    ZrProgress3 progress3_ = nullptr;
    ZrProgress4 progress4_ = nullptr;
    ZrProgress5 progress5_ = nullptr;
    // Positions in this vector are the int16_t indexes that callers hold, so removing or moving an
    // entry changes what a held index refers to.
    std::vector<std::unique_ptr<CZrKIFData>> documents_;
    int16_t mode_ = 0;
    // -1 cannot be a position in documents_, so it stands for no active document.
    int16_t active_ = -1;
    int16_t useMajor_ = 1;
    int16_t useMinor_ = 3;
};

// Visits every path (type 4) below root depth first, not descending into
// paths; root itself is not visited.
template <class F>
void ZrWalkPaths(CZrArt* root, F&& visit) {
    // The cast gives null for a null root as well as for a component, so both end the walk without
    // a visit.
    auto* container = dynamic_cast<CZrContainer*>(root);
    // A path is a container too, so the cast alone would let the walk go down into its components.
    // The type test stops that, and a walk started on a path visits nothing.
    if (!container || container->GetArtType() == kZrPathType) return;
    // A copy: a visitor may add arts to the tree it is walking.
    const std::vector<CZrArt*> children(container->Children().begin(), container->Children().end());
    // Arts added to this container during the loop are not visited, while those added to a
    // subgroup not yet reached are. The copy does not protect against deletion: a visitor must not
    // destroy an art that is still to come.
    for (CZrArt* child : children) {
        // Children are taken in list order. A layer holding path A, a group with paths B and C,
        // and path D gives A, B, C, D. The same visit object is passed down by reference, so state
        // it keeps carries through the entire walk.
        if (child->GetArtType() == kZrPathType) visit(child);
        else ZrWalkPaths(child, visit);
    }
}

// ---------------------------------------------------------------- reference maps

class CZrRefMapArt {
  public:
    explicit CZrRefMapArt(CZrArt* art);
    ~CZrRefMapArt();
    // A copy would list the same arts again without being counted in their refCount, and it would
    // need its own user buffer.
    CZrRefMapArt(const CZrRefMapArt&) = delete;
    CZrRefMapArt& operator=(const CZrRefMapArt&) = delete;

    int64_t AddArt(CZrArt* art);
    void SetRefFlag(uint8_t flag) { flag_ = flag; }
    uint8_t GetRefFlag() const { return flag_; }
    void SetUserField(int16_t kind, const void* pointer);
    // Lends the entry's own buffer, or null when none is set. The entry keeps ownership, so the
    // caller must neither free it nor hold it beyond the entry's life.
    char* GetUserField() const { return user_.get(); }
    // Most recently added first.
    std::vector<CZrArt*> Arts() const { return {arts_.rbegin(), arts_.rend()}; }
    bool HasArts() const { return !arts_.empty(); }
    // Calling back() on an empty vector is undefined, so callers have to check HasArts() first.
    CZrArt* Newest() const { return arts_.back(); }
    // Takes the entire set of dying arts at once, so one pass over the entry is enough however
    // many of them it lists.
    void Forget(const std::unordered_set<const CZrArt*>& dead);

  private:
    uint8_t flag_ = 0;
    int16_t userKind_ = 0;
    std::unique_ptr<char[]> user_;
    std::vector<CZrArt*> arts_;  // oldest first: adding many to one key stays linear
};

class CZrRefMapMng {
  public:
    using Entries = std::map<std::string, std::unique_ptr<CZrRefMapArt>>;
    using Pos = Entries::iterator;

    // Gives the end position when the key is absent; compare with GetRefMapInfoBottomIter() before
    // using the result.
    Pos FindArtInfo(const std::string& key) { return entries_.find(key); }
    Pos GetRefMapInfoTopIter() { return entries_.begin(); }
    // This is the position past the last entry, so it serves as a loop limit and must not be
    // dereferenced.
    Pos GetRefMapInfoBottomIter() { return entries_.end(); }
    // The entry is passed by value as a unique_ptr, so ownership moves in with the call and the
    // caller's pointer is empty afterwards.
    void AddArtInfo(const std::string& key, std::unique_ptr<CZrRefMapArt> entry);
    bool ChangeCutOrder(const std::string& key, int32_t position);
    void RegistTileOrder(const std::string& prefix, int32_t count);
    void InitializeCutOrder();
    int32_t ReverseCutOrder();
    int32_t IsReversed() const { return reversed_; }
    // Copies key / user text of the entry at position into the caller's strings.
    bool GetInfoAtCutOrder(int16_t position, std::string* key, std::string* text, bool* hasText);
    int32_t GetMapSize() const { return static_cast<int32_t>(entries_.size()); }
    const std::deque<Pos>& CutOrder() const { return cutOrder_; }
    // Gives write access to the map. Erasing an entry through it would leave dangling positions in
    // the two order queues unless they are updated as well.
    Entries& AllEntries() { return entries_; }
    void ClearArtInfo();
    ~CZrRefMapMng() { ClearArtInfo(); }

  private:
    int32_t reversed_ = 0;
    Entries entries_;
    // Both queues hold iterators into entries_. A std::map keeps these valid while other entries
    // come and go, so the order can differ from the sorted key order without copying keys. An
    // entry must leave the queues before it is erased.
    std::deque<Pos> orgOrder_;
    std::deque<Pos> cutOrder_;
};

class CZrRefTable {
  public:
    static CZrRefTable* ReferInstance();
    ~CZrRefTable();

    void CreateRefMap(int16_t* map);
    void ClearRefTable();
    void ClearSpecificRefTable(int16_t map);
    void AddRefMapData(int16_t map, const std::string& key, uint8_t flag, CZrArt* art);
    uint8_t FindRefMapInfo(int16_t map, const std::string& key);
    void SetRefMapInfo(int16_t map, const std::string& key, uint8_t flag);
    // Lends a raw pointer, in contrast to GetInfoAtCutOrder, which copies into strings of the
    // caller and so stays usable after the entry changes.
    char* GetRefMapUserInfo(int16_t map, const std::string& key);
    void SetRefMapUserInfo(int16_t map, const std::string& key, int16_t kind, const void* pointer);
    void SetAllRefMapUserInfo(int16_t map, int16_t kind, const void* pointer);
    int32_t GetRefMapArtCount(int16_t map);
    int64_t ChangeRefMapCutOrder(int16_t map, const std::string& key, int32_t position);
    int64_t RegistRefMapTileOrder(const std::string& prefix, int32_t count);
    void InitializeRefMapCutOrder();
    int32_t ReverseRefMapCurOrder(int16_t map);
    int32_t IsReverseRefMapCurOrder(int16_t map);
    bool GetInfoAtCutOrder(int16_t map, int16_t position, std::string* key, std::string* text, bool* hasText);

    uint64_t RefMapTablePathTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor);
    uint64_t RefMapTableTrace(int16_t map, uint8_t mask, void* data, ZrVisitor visitor, int32_t expand);
    uint64_t RefMapTableTraceWithInfo(int16_t map, uint8_t mask, void* data, ZrVisitorWithInfo visitor, int32_t expand);
    uint64_t RefMapTableUniqTrace(int16_t map, void* data, ZrVisitor visitor);
    uint64_t RefMapTableMatchTrace(int16_t map, const std::string& key, uint8_t mask, void* data, ZrVisitor visitor,
                                   int32_t expand);
    uint64_t RefMapTableOrderTrace(int16_t map, uint8_t mask, int16_t& state, void* data, ZrVisitor visitor,
                                   int32_t expand);
    uint64_t GetRefMapArt(int16_t map, std::vector<ZRINOUTSTORE>& out);
    uint64_t GetRefMapArt(int16_t map, const std::string& key, std::vector<ZRINOUTSTORE>& out);

    void SetThisIndexNo(int16_t v) { roles_[0] = v; }
    int16_t GetThisIndexNo() const { return roles_[0]; }
    void SetLayerIndexNo(int16_t v) { roles_[1] = v; }
    int16_t GetLayerIndexNo() const { return roles_[1]; }
    void SetColorIndexNo(int16_t v) { roles_[2] = v; }
    int16_t GetColorIndexNo() const { return roles_[2]; }
    void SetTileIndexNo(int16_t v) { roles_[3] = v; }
    int16_t GetTileIndexNo() const { return roles_[3]; }
    void SetRouterOffsetSIndexNo(int16_t v) { roles_[4] = v; }
    int16_t GetRouterOffsetSIndexNo() const { return roles_[4]; }
    void SetRouterOffsetEIndexNo(int16_t v) { roles_[5] = v; }
    int16_t GetRouterOffsetEIndexNo() const { return roles_[5]; }
    void SetRouterPlotIndexNo(int16_t v) { roles_[6] = v; }
    int16_t GetRouterPlotIndexNo() const { return roles_[6]; }
    void SetPlotConditionIndexNo(int16_t v) { roles_[7] = v; }
    int16_t GetPlotConditionIndexNo() const { return roles_[7]; }
    void SetHatchingSIndexNo(int16_t v) { roles_[8] = v; }
    int16_t GetHatchingSIndexNo() const { return roles_[8]; }
    void SetHatchingEIndexNo(int16_t v) { roles_[9] = v; }
    int16_t GetHatchingEIndexNo() const { return roles_[9]; }
    void SetHatchingPlotIndexNo(int16_t v) { roles_[10] = v; }
    int16_t GetHatchingPlotIndexNo() const { return roles_[10]; }

    // Removes dying arts from every entry so that no trace meets a dead pointer.
    void ForgetArts(const std::unordered_set<const CZrArt*>& dead);

  private:
    CZrRefTable() = default;
    // Returns a reference, so a map number that does not exist cannot be reported as null.
    CZrRefMapMng& Map(int16_t map);
    // One slot for each setter and getter pair above, for example slot 3 for the tile index; -1
    // means that no map is assigned. A new role needs a larger array and another -1, since a
    // missing initialiser would give 0.
    int16_t roles_[11] = {-1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1};
    // Holding the maps by pointer keeps each one at its address when the vector grows, so a
    // reference to a map outlives the creation of another.
    std::vector<std::unique_ptr<CZrRefMapMng>> maps_;
    // One resume point serves the entire table, not one for each map, so order traces over
    // different maps share it.
    size_t orderResume_ = 0;
};

// While a batch is open, dying registered arts are collected and forgotten
// by the maps in one pass when the outermost batch closes.
class ZrForgetBatch {
  public:
    // Opened before arts are deleted. Until the outermost batch closes, the maps may still list
    // arts that are already dead, so no trace may run in between. After that the collected
    // pointers serve as addresses to compare, not as objects to read.
    ZrForgetBatch();
    ~ZrForgetBatch();
    // A copy would close, in its destructor, a batch that it never opened.
    ZrForgetBatch(const ZrForgetBatch&) = delete;
    ZrForgetBatch& operator=(const ZrForgetBatch&) = delete;
};
void ZrForgetArt(const CZrArt* art);

// ---------------------------------------------------------------- point sort

struct ZrFREETOMBOPOINT {
    double x;
    double y;
    double angle;
};

class CZrPointSort {
  public:
    virtual ~CZrPointSort() = default;
    static CZrPointSort* CreateInstance();
    uint64_t ZrPsPointSort(ZrPOINTINFO* in, ZrPOINTINFO* out);
    uint64_t ZrPsCenterPoint(int32_t n, const ZrFREETOMBOPOINT* points, ZRPOINT* centre);

  private:
    CZrPointSort() = default;
};

// ---------------------------------------------------------------- curve engine

class CZrConvertPt {
  public:
    CZrConvertPt() = default;
    virtual ~CZrConvertPt() = default;

    void SetFlatness(double v) { flatness_ = v; }
    void SetMaxDistance(double v) { maxDistance_ = v; }
    void SetIsStraight(int v) { isStraight_ = v; }

    // The result comes back as a new block of exact size through records, with the number of
    // entries in recordCount. The caller keeps it until it passes it to FreePoints.
    uint64_t CurvesToPoints(ZRBEZIERPOINT* points, long count, void** records, long* recordCount);
    uint64_t CurvesToPoints(ZRBEZIERPOINT* points, long count);
    // The end points come by value, so a level of the subdivision can alter its own copies without
    // disturbing the caller's curve. Outside callers leave depth at 0.
    void AdaptiveSubDivision(ZRBEZIERPOINT p, ZRBEZIERPOINT q, int depth = 0);
    int IsStraight(const ZRBEZIERPOINT& p, const ZRBEZIERPOINT& q, double* chord = nullptr) const;
    // Splitting a cubic at a point shortens the handles facing the split at both ends, so p and q
    // are writable along with mid. Pass copies when the original curve is still needed.
    static void SubDivisionCurve(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRBEZIERPOINT* mid);
    static void SubDivisionCurve(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double t, ZRBEZIERPOINT* mid);
    uint64_t CurvesToArc(ZRBEZIERPOINT* points, long count, void** records, long* recordCount, double divisor);
    uint64_t ArcToCurves(ZRARCPOINT* arc, void** records, long* recordCount);
    uint64_t CurveToSpline(ZRBEZIERPOINT* points, long count, void** records, long* recordCount, double divisor);
    static double CalcAngleOfThreePoints(const ZRPOINT* a, const ZRPOINT* v, const ZRPOINT* b);
    static double CalcAngleOfBezier(ZRBEZIERPOINT current, ZRBEZIERPOINT previous, ZRBEZIERPOINT next);
    double GetBezierLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double* length);
    void DivideBezierByLength(ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, double length, ZRBEZIERPOINT* mid);
    uint64_t CreateJointSegment(void* bezier, long index, ZRBEZIERPOINT* p, ZRBEZIERPOINT* q, ZRKIFMATRIX* matrix,
                                double length);
    uint64_t JudgeInsidePoint(void* pathArt, ZRPOINT* point, int* inside);
    uint64_t JudgeInsidePath(void* pathArt, void* containerArt, int* inside);
    uint64_t JudgeInsideOutsidePath(std::vector<ZRINOUTSTORE>& paths, int invert);
    static int IsBothSidesCutLine(double value, double limit, int sideA, int sideB);
    static double RoundOff(double v);
    static void CalcBezierCenterPoint(ZRBEZIER2 curve, ZRPOINT2& centre);
    uint64_t FreePoints(void* records);

  private:
    // Copies the result list into a new block of exact size.
    void Emit(void** records, long* recordCount);
    void AppendPoint(ZRPOINT p);

    // The settings keep their values from one conversion to the next on the same object; these
    // defaults apply until a setter is called.
    double flatness_ = 0.81;
    double maxDistance_ = 31000.0;
    int isStraight_ = 1;
    // Being a member, this list is shared by the conversions run on one object, so two of them
    // must not overlap on it.
    std::vector<ZRAPPROXIMATION> results_;
};
