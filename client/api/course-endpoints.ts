import { Observable } from 'rxjs';
import { apiPath, id, queryParams } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { UploadResult, UploadUrlResult } from './records/community';
import {
  CertificatesResult,
  CourseListResult,
  CourseResult,
  CourseStructureItem,
  CourseWriteRequest,
  InstructorsResult,
  LessonGroupResult,
  LessonResult,
  LessonWriteRequest,
  MemberCoursesResult,
  ResourceResult,
  StoredCourseResult,
  StoredLessonResult,
} from './records/course';

function coursesPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/courses`;
}

function coursePath(communityId: string, courseId: string): string {
  return `${coursesPath(communityId)}${apiPath`/${id(courseId, 'courseId')}`}`;
}

// Lessons are addressed without their course, except where one is created or saved.
function lessonPath(communityId: string, lessonId: string): string {
  return `${coursesPath(communityId)}${apiPath`/lessons/${id(lessonId, 'lessonId')}`}`;
}

function courseLessonPath(communityId: string, courseId: string, lessonId: string): string {
  return `${coursePath(communityId, courseId)}${apiPath`/lessons/${id(lessonId, 'lessonId')}`}`;
}

/** Courses, their sections, lessons, resources and lesson videos; members' progress and certificates. */
export function CourseEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class CourseFamily extends Base {
    /** One page of every course, for the course editor. */
    getCourses(communityId: string, page = 1, pageSize = 10): Observable<CourseListResult> {
      return this.client.get(() => coursesPath(communityId), {
        params: queryParams([
          ['page', page],
          ['pageSize', pageSize],
        ]),
      });
    }

    /** A course as its editor wrote it, with its sections. */
    getCourse(communityId: string, courseId: string): Observable<StoredCourseResult> {
      return this.client.get(() => coursePath(communityId, courseId));
    }

    createCourse(communityId: string, body: CourseWriteRequest): Observable<StoredCourseResult> {
      return this.client.post(() => coursesPath(communityId), body);
    }

    updateCourse(communityId: string, courseId: string, body: CourseWriteRequest): Observable<ApiResult> {
      return this.client.put(() => coursePath(communityId, courseId), body);
    }

    deleteCourse(communityId: string, courseId: string): Observable<ApiResult> {
      return this.client.delete(() => coursePath(communityId, courseId));
    }

    /** The members who may be named as instructors. */
    getInstructors(communityId: string): Observable<InstructorsResult> {
      return this.client.get(() => `${coursesPath(communityId)}/instructors`);
    }

    /** A cover image, stored like a post's images. */
    uploadCourseThumbnail(communityId: string, file: Blob): Observable<UploadResult> {
      return this.client.upload(() => apiPath`/community/${id(communityId, 'communityId')}/posts/upload-image`, file);
    }

    uploadCourseResource(communityId: string, courseId: string, file: Blob): Observable<ResourceResult> {
      return this.client.upload(() => `${coursePath(communityId, courseId)}/resources`, file);
    }

    uploadLessonResource(
      communityId: string,
      courseId: string,
      lessonId: string,
      file: Blob,
    ): Observable<ResourceResult> {
      return this.client.upload(() => `${courseLessonPath(communityId, courseId, lessonId)}/resources`, file);
    }

    deleteCourseResource(communityId: string, courseId: string, resourceId: string): Observable<ApiResult> {
      return this.client.delete(
        () => `${coursePath(communityId, courseId)}${apiPath`/resources/${id(resourceId, 'resourceId')}`}`,
      );
    }

    /** A lesson as its editor wrote it; the lesson editor polls it while its video processes. */
    getLesson(communityId: string, lessonId: string): Observable<StoredLessonResult> {
      return this.client.get(() => lessonPath(communityId, lessonId));
    }

    createLesson(communityId: string, courseId: string, body: LessonWriteRequest): Observable<StoredLessonResult> {
      return this.client.post(() => `${coursePath(communityId, courseId)}/lessons`, body);
    }

    updateLesson(
      communityId: string,
      courseId: string,
      lessonId: string,
      body: LessonWriteRequest,
    ): Observable<ApiResult> {
      return this.client.put(() => courseLessonPath(communityId, courseId, lessonId), body);
    }

    deleteLesson(communityId: string, lessonId: string): Observable<ApiResult> {
      return this.client.delete(() => lessonPath(communityId, lessonId));
    }

    reorderLessons(communityId: string, courseId: string, lessonIds: readonly string[]): Observable<ApiResult> {
      return this.client.put(() => `${coursePath(communityId, courseId)}/lessons/reorder`, { lessonIds });
    }

    createLessonGroup(communityId: string, courseId: string, title: string): Observable<LessonGroupResult> {
      return this.client.post(() => `${coursePath(communityId, courseId)}/groups`, { title });
    }

    updateLessonGroup(communityId: string, courseId: string, groupId: string, title: string): Observable<ApiResult> {
      return this.client.put(
        () => `${coursePath(communityId, courseId)}${apiPath`/groups/${id(groupId, 'groupId')}`}`,
        { title },
      );
    }

    deleteLessonGroup(communityId: string, courseId: string, groupId: string): Observable<ApiResult> {
      return this.client.delete(
        () => `${coursePath(communityId, courseId)}${apiPath`/groups/${id(groupId, 'groupId')}`}`,
      );
    }

    /** Stores the whole outline's order: sections with their lessons, then loose lessons. */
    reorderCourseStructure(
      communityId: string,
      courseId: string,
      items: readonly CourseStructureItem[],
    ): Observable<ApiResult> {
      return this.client.put(() => `${coursePath(communityId, courseId)}/reorder`, { items });
    }

    /** A one-time address at the video host for the lesson's video. */
    getMuxUploadUrl(communityId: string, lessonId: string): Observable<UploadUrlResult> {
      return this.client.post(() => `${lessonPath(communityId, lessonId)}/upload-url`, {});
    }

    markUploadComplete(communityId: string, lessonId: string): Observable<ApiResult> {
      return this.client.post(() => `${lessonPath(communityId, lessonId)}/upload-complete`, {});
    }

    resetVideoStatus(communityId: string, lessonId: string): Observable<ApiResult> {
      return this.client.post(() => `${lessonPath(communityId, lessonId)}/reset-video`, {});
    }

    /** The published courses as cards for this member. */
    getMemberCourses(communityId: string): Observable<MemberCoursesResult> {
      return this.client.get(() => `${coursesPath(communityId)}/published`);
    }

    /** The course page: outline and this member's progress. */
    getMemberCourse(communityId: string, courseId: string): Observable<CourseResult> {
      return this.client.get(() => `${coursePath(communityId, courseId)}/view`);
    }

    /** The lesson page, with this member's completion. */
    getMemberLesson(communityId: string, lessonId: string): Observable<LessonResult> {
      return this.client.get(() => `${lessonPath(communityId, lessonId)}/view`);
    }

    markLessonComplete(communityId: string, lessonId: string): Observable<ApiResult> {
      return this.client.post(() => `${lessonPath(communityId, lessonId)}/complete`, {});
    }

    unmarkLessonComplete(communityId: string, lessonId: string): Observable<ApiResult> {
      return this.client.delete(() => `${lessonPath(communityId, lessonId)}/complete`);
    }

    /** The user's certificates across communities. */
    getMyCertificates(): Observable<CertificatesResult> {
      return this.client.get(() => '/user/certificates');
    }
  }
  return CourseFamily;
}
