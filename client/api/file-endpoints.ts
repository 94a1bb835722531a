import { Observable } from 'rxjs';
import { apiPath, id } from './api-path';
import { EndpointFamily, FamilyBase } from './endpoint-family';
import { ApiResult } from './records/api-result';
import { FileFolderResult, FileFoldersResult, FolderFilesResult, FolderWriteRequest } from './records/media';

function filesPath(communityId: string): string {
  return apiPath`/community/${id(communityId, 'communityId')}/files`;
}

function folderPath(communityId: string, folderId: string): string {
  return `${filesPath(communityId)}${apiPath`/folders/${id(folderId, 'folderId')}`}`;
}

/** A community's file folders and their files. */
export function FileEndpoints<B extends FamilyBase<EndpointFamily>>(Base: B) {
  abstract class FileFamily extends Base {
    /** Every folder, as the administrators manage them. */
    getFileFolders(communityId: string): Observable<FileFoldersResult> {
      return this.client.get(() => `${filesPath(communityId)}/folders`);
    }

    /** Creates a folder. */
    createFileFolder(communityId: string, body: FolderWriteRequest): Observable<FileFolderResult> {
      return this.client.post(() => `${filesPath(communityId)}/folders`, body);
    }

    /** Saves a folder. */
    updateFileFolder(communityId: string, folderId: string, body: FolderWriteRequest): Observable<ApiResult> {
      return this.client.put(() => folderPath(communityId, folderId), body);
    }

    /** Deletes a folder with its files. */
    deleteFileFolder(communityId: string, folderId: string): Observable<ApiResult> {
      return this.client.delete(() => folderPath(communityId, folderId));
    }

    /** The files of a folder, as the administrators manage them. */
    getFolderFiles(communityId: string, folderId: string): Observable<FolderFilesResult> {
      return this.client.get(() => `${folderPath(communityId, folderId)}/files`);
    }

    /** Adds a file to a folder. */
    uploadFile(communityId: string, folderId: string, file: Blob): Observable<ApiResult> {
      return this.client.upload(() => `${folderPath(communityId, folderId)}/upload`, file);
    }

    /** Deletes a file. */
    deleteFile(communityId: string, fileId: string): Observable<ApiResult> {
      return this.client.delete(() => `${filesPath(communityId)}${apiPath`/${id(fileId, 'fileId')}`}`);
    }

    /** The folders as a member sees them, locked ones marked. */
    getMemberFileFolders(communityId: string): Observable<FileFoldersResult> {
      return this.client.get(() => `${filesPath(communityId)}/member/folders`);
    }

    /** The files of a folder the member may open. */
    getMemberFolderFiles(communityId: string, folderId: string): Observable<FolderFilesResult> {
      return this.client.get(
        () => `${filesPath(communityId)}${apiPath`/member/folders/${id(folderId, 'folderId')}/files`}`,
      );
    }
  }
  return FileFamily;
}
