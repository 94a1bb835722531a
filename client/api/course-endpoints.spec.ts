import { Observable } from 'rxjs';
import { ApiService } from './api-service';
import { expectRefusedPath, expectRequest, setUpApi } from './testing/endpoint-checks';
import { TEST_API_URL } from './testing/test-api';

const C = '3f2b8a8e-1c2d-4e5f-8a9b-0c1d2e3f4a5b';
const K = '9a8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';
const L = '0b1c2d3e-4f50-4617-8a9b-acbdcedfe0f1';
const G = 'aa8b7c6d-5e4f-4a3b-8c2d-1e0f9a8b7c6d';

const course = {
  title: 'Engines',
  description: 'From first principles',
  isFree: false,
  planIds: [G],
  oneTimePurchasePrice: null,
  status: 1,
} as const;
const lesson = { title: 'Gears', content: '<p>x</p>', status: 1, lessonGroupId: G } as const;
const file = new Blob(['%PDF'], { type: 'application/pdf' });
const base = `/community/${C}/courses`;

describe('course endpoints', () => {
  it.each<[string, (api: ApiService) => Observable<unknown>, string, string, unknown]>([
    [
      'getCourses sends page 1 and size 10 by default',
      (a) => a.getCourses(C),
      'GET',
      `${base}?page=1&pageSize=10`,
      null,
    ],
    ['getCourses with a page', (a) => a.getCourses(C, 3, 25), 'GET', `${base}?page=3&pageSize=25`, null],
    ['getCourse', (a) => a.getCourse(C, K), 'GET', `${base}/${K}`, null],
    ['createCourse', (a) => a.createCourse(C, course), 'POST', base, course],
    ['updateCourse', (a) => a.updateCourse(C, K, course), 'PUT', `${base}/${K}`, course],
    ['deleteCourse', (a) => a.deleteCourse(C, K), 'DELETE', `${base}/${K}`, null],
    ['getInstructors', (a) => a.getInstructors(C), 'GET', `${base}/instructors`, null],
    ['deleteCourseResource', (a) => a.deleteCourseResource(C, K, G), 'DELETE', `${base}/${K}/resources/${G}`, null],
    ['getLesson', (a) => a.getLesson(C, L), 'GET', `${base}/lessons/${L}`, null],
    ['createLesson', (a) => a.createLesson(C, K, lesson), 'POST', `${base}/${K}/lessons`, lesson],
    ['updateLesson', (a) => a.updateLesson(C, K, L, lesson), 'PUT', `${base}/${K}/lessons/${L}`, lesson],
    ['deleteLesson', (a) => a.deleteLesson(C, L), 'DELETE', `${base}/lessons/${L}`, null],
    ['reorderLessons', (a) => a.reorderLessons(C, K, [L]), 'PUT', `${base}/${K}/lessons/reorder`, { lessonIds: [L] }],
    [
      'createLessonGroup',
      (a) => a.createLessonGroup(C, K, 'Basics'),
      'POST',
      `${base}/${K}/groups`,
      { title: 'Basics' },
    ],
    [
      'updateLessonGroup',
      (a) => a.updateLessonGroup(C, K, G, 'More'),
      'PUT',
      `${base}/${K}/groups/${G}`,
      { title: 'More' },
    ],
    ['deleteLessonGroup', (a) => a.deleteLessonGroup(C, K, G), 'DELETE', `${base}/${K}/groups/${G}`, null],
    [
      'reorderCourseStructure',
      (a) =>
        a.reorderCourseStructure(C, K, [
          { type: 'group', id: G, lessonIds: [L] },
          { type: 'lesson', id: K },
        ]),
      'PUT',
      `${base}/${K}/reorder`,
      {
        items: [
          { type: 'group', id: G, lessonIds: [L] },
          { type: 'lesson', id: K },
        ],
      },
    ],
    ['getMuxUploadUrl', (a) => a.getMuxUploadUrl(C, L), 'POST', `${base}/lessons/${L}/upload-url`, {}],
    ['markUploadComplete', (a) => a.markUploadComplete(C, L), 'POST', `${base}/lessons/${L}/upload-complete`, {}],
    ['resetVideoStatus', (a) => a.resetVideoStatus(C, L), 'POST', `${base}/lessons/${L}/reset-video`, {}],
    ['getMemberCourses', (a) => a.getMemberCourses(C), 'GET', `${base}/published`, null],
    ['getMemberCourse', (a) => a.getMemberCourse(C, K), 'GET', `${base}/${K}/view`, null],
    ['getMemberLesson', (a) => a.getMemberLesson(C, L), 'GET', `${base}/lessons/${L}/view`, null],
    ['markLessonComplete', (a) => a.markLessonComplete(C, L), 'POST', `${base}/lessons/${L}/complete`, {}],
    ['unmarkLessonComplete', (a) => a.unmarkLessonComplete(C, L), 'DELETE', `${base}/lessons/${L}/complete`, null],
    ['getMyCertificates', (a) => a.getMyCertificates(), 'GET', '/user/certificates', null],
  ])('%s', (_case, send, method, path, body) => expectRequest(send, method, path, body));

  it.each<[string, (api: ApiService) => Observable<unknown>, string]>([
    [
      'uploadCourseThumbnail, the posts image endpoint',
      (a) => a.uploadCourseThumbnail(C, file),
      `/community/${C}/posts/upload-image`,
    ],
    ['uploadCourseResource', (a) => a.uploadCourseResource(C, K, file), `${base}/${K}/resources`],
    ['uploadLessonResource', (a) => a.uploadLessonResource(C, K, L, file), `${base}/${K}/lessons/${L}/resources`],
  ])('%s posts the file as the one part "file"', (_case, send, path) => {
    const { api, backend } = setUpApi();
    send(api).subscribe();
    const request = backend.expectOne(TEST_API_URL + path);
    expect(request.request.method).toBe('POST');
    const form = request.request.body as FormData;
    expect([...form.keys()]).toEqual(['file']);
    expect(form.get('file')).toBeInstanceOf(Blob);
    backend.verify();
  });

  it.each<[string, (api: ApiService) => Observable<unknown>]>([
    ['a course id that is no GUID', (a) => a.getMemberCourse(C, '../../user/certificates')],
    ['a lesson id that is no GUID', (a) => a.markLessonComplete(C, 'lesson-1')],
    ['a community slug where an id belongs', (a) => a.getCourses('engines')],
  ])('fails at once and sends nothing for %s', (_case, send) => expectRefusedPath(send));
});
