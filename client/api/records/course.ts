import { ApiResult, NumberedPage } from './api-result';
import { GatedAccess } from './media';

/** Status of a course or a lesson: 0 draft, 1 published, 2 archived. */
export type ContentStatus = 0 | 1 | 2;

/** Video state of a lesson: 0 none, 1 uploading, 2 processing, 3 ready, 4 failed. */
export type VideoStatus = 0 | 1 | 2 | 3 | 4;

/** A download of a course or a lesson. */
export interface CourseResource {
  readonly id: string;
  /** The name the file was uploaded under; shown only, never a path. */
  readonly fileName: string;
  readonly fileUrl: string;
  /** Size in bytes. */
  readonly fileSize: number;
  /** Media type, such as "application/pdf". */
  readonly contentType: string;
}

/** A course card of the community home and of the members' list. */
export interface CourseSummary {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  /** A hash sign and six hexadecimal digits. */
  readonly heroColor?: string | null;
  readonly isFree: boolean;
  /** The viewer may not open it. */
  readonly isLocked: boolean;
  readonly isCompleted: boolean;
  readonly lessonCount: number;
  readonly completedLessonCount: number;
}

/** A lesson inside a member's course outline. */
export interface CourseLesson {
  readonly id: string;
  readonly title: string;
  readonly sortOrder: number;
  readonly videoStatus: VideoStatus;
  /** Seconds. */
  readonly videoDuration?: number | null;
  /** The viewer completed it. */
  readonly isCompleted: boolean;
}

/** A section of a course outline. */
export interface LessonGroup<L = CourseLesson> {
  readonly id: string;
  readonly title: string;
  readonly sortOrder?: number;
  readonly lessons: readonly L[];
}

/** The course page: outline, the viewer's progress and the course's downloads. */
export interface Course {
  readonly id: string;
  readonly title: string;
  readonly description?: string | null;
  readonly thumbnailUrl?: string | null;
  /** "#5865f2" when absent. */
  readonly heroColor?: string | null;
  readonly createdByName?: string | null;
  readonly instructorName?: string | null;
  readonly isFree?: boolean;
  readonly isLocked?: boolean;
  /** 0 to 100. */
  readonly progressPercent: number;
  readonly isCompleted: boolean;
  readonly completedAt?: string | null;
  readonly completedLessonIds: readonly string[];
  /** Sections in display order. */
  readonly lessonGroups: readonly LessonGroup[];
  /** Lessons outside any section. */
  readonly lessons: readonly CourseLesson[];
  readonly resources: readonly CourseResource[];
}

/** The lesson page. */
export interface Lesson {
  readonly id: string;
  readonly courseId?: string;
  readonly title: string;
  /** Stored rich text, shown only through the sanitiser. */
  readonly content?: string | null;
  /** The processed video at the video host, present when ready. */
  readonly muxPlaybackId?: string | null;
  readonly videoStatus: VideoStatus;
  readonly videoDuration?: number | null;
  readonly isCompleted: boolean;
  readonly resources: readonly CourseResource[];
}

/** A lesson as its editor wrote it. */
export interface StoredLesson {
  readonly id: string;
  readonly courseId?: string;
  readonly title: string;
  readonly content?: string;
  readonly status: ContentStatus;
  readonly lessonGroupId?: string | null;
  readonly sortOrder: number;
  readonly videoStatus: VideoStatus;
  readonly muxPlaybackId?: string | null;
  readonly videoDuration?: number | null;
  readonly videoThumbnailUrl?: string | null;
  readonly resources?: readonly CourseResource[];
}

/** A course as its editor wrote it, with its outline. */
export interface StoredCourse extends GatedAccess {
  readonly id: string;
  readonly title: string;
  readonly description: string;
  readonly thumbnailUrl?: string | null;
  readonly heroColor: string;
  readonly status: ContentStatus;
  readonly instructorId?: string | null;
  readonly instructorName?: string | null;
  readonly createdByName?: string | null;
  readonly lessonCount: number;
  readonly lessonGroups?: readonly LessonGroup<StoredLesson>[];
  readonly lessons?: readonly StoredLesson[];
  readonly resources?: readonly CourseResource[];
}

/** A member who may be named as a course's instructor. */
export interface Instructor {
  readonly id: string;
  readonly name: string;
  readonly profileImageUrl?: string | null;
}

/** One earned certificate. */
export interface Certificate {
  readonly courseId: string;
  readonly communityId: string;
  readonly courseTitle: string;
  readonly communityName: string;
  /** May be empty. */
  readonly instructorName?: string | null;
  readonly completedAt: string;
}

/** Body of `createCourse` and `updateCourse`. */
export interface CourseWriteRequest extends GatedAccess {
  readonly title: string;
  readonly description: string;
  readonly thumbnailUrl?: string;
  readonly heroColor?: string;
  readonly status: ContentStatus;
  readonly instructorId?: string;
  readonly instructorName?: string;
}

/** Body of `createLesson` and `updateLesson`. */
export interface LessonWriteRequest {
  readonly title: string;
  readonly content: string;
  readonly status: ContentStatus;
  readonly lessonGroupId?: string | null;
}

/** One item of the whole outline's order: sections first, then loose lessons. */
export type CourseStructureItem =
  | { readonly type: 'group'; readonly id: string; readonly lessonIds: readonly string[] }
  | { readonly type: 'lesson'; readonly id: string };

export interface CourseListResult extends ApiResult, NumberedPage {
  readonly courses?: readonly StoredCourse[];
}

export interface StoredCourseResult extends ApiResult {
  readonly course?: StoredCourse;
}

export interface MemberCoursesResult extends ApiResult {
  readonly courses?: readonly CourseSummary[];
}

export interface CourseResult extends ApiResult {
  readonly course?: Course;
}

export interface StoredLessonResult extends ApiResult {
  readonly lesson?: StoredLesson;
}

export interface LessonResult extends ApiResult {
  readonly lesson?: Lesson;
}

export interface InstructorsResult extends ApiResult {
  readonly instructors?: readonly Instructor[];
}

export interface ResourceResult extends ApiResult {
  readonly resource?: CourseResource;
}

export interface LessonGroupResult extends ApiResult {
  readonly group?: { readonly id: string; readonly title: string; readonly sortOrder?: number };
}

export interface CertificatesResult extends ApiResult {
  readonly certificates?: readonly Certificate[];
}
